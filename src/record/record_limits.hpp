#pragma once
// What the game can use of a player record: one rule for every member, the same for the three ways
// a record comes in. A record from outside (an import, the cloud slot) is refused when a member
// breaks its rule, naming the member; the stored record is read into range (a value past its rule
// is set to the nearest one it allows), which changes nothing a game ever saved by itself.
//
// The rules, member by member (an array's entries past those listed are reserved: any value):
//   texts UserName, playerName              at most kMaxText bytes
//   amounts gold, gem, key, bone, Honer     finite, 0 to kMaxAmount (a stored key count below 0
//                                           is repaired and stored by the time streams)
//   playerExp (reserved)                    finite
//   ClearStage, MAX_DUNGEON                 waves, 0 to kMaxWave
//   playerLevel, MAX_REBIRTH, MAX_TIME,
//   MAX_KILLMONSTER, MAX_CLEARNUMB,
//   MAX_VIEWVIDEO                           counts, not below 0
//   MAX_GOLD, MAX_GEM, MAX_KEY (reserved)   any
//   PotionHave, SoulStone, RaidTicket       0 to their caps at the record's max-up levels
//                                           (3 L + 20, L + 5, L + 2)
//   RaidTime                                finite, at most kRaidTime (the timer counts down
//                                           from it, and may end a frame below 0)
//   BuffTime                                its entries finite
//   Fast_Quest_Now_index                    0 to kFastQuests
//   every array                             at most its new record's length; a shorter one
//                                           reads 0 (or false) past its end
//   Material_Armor[0-4]                     not below 0
//   HeroLv[0-4]                             0 to kMaxHeroLevel
//   HeroRank[0-4]                           0 to kMaxHeroRank
//   HeroPlus[0-4]                           0 to kMaxHeroPlus
//   Hero_A_1 ... Hero_A_5 [0-4]             0 to kMaxArmorLevel
//   Dungeon_Clear[0-4]                      0 to kMaxDungeonStage
//   ArtipactLv[0-17]                        0 to kMaxArtifactLevel
//   UpgradeLv[0-2]                          0 to kMaxMaxUpLevel
//   UpgradeLv_PowerUp[0-7]                  0 to 100, power-ups 2 and 4 to 20
//   QuestLv[0-5], QuestLv[6-10]             0 to kMaxQuestLevel, 0 to kMaxDungeonStage
//   Sp_1 ... Sp_5 [0-3]                     0 to kMaxSpecialLevel
//   Fast_Quest_Now_Value                    its entries not below 0
#include <climits>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

class GameData;

namespace record {

// The highest wave the battle plays: the wave after it must still be a 32-bit number.
inline constexpr int kMaxWave = 2'000'000'000;
// The longest stored value the game reads (a record is a few kilobytes).
inline constexpr std::size_t kMaxStoredValue = 1 << 20;
// The longest name kept.
inline constexpr std::size_t kMaxText = 256;
// The most of a currency held: far past what play earns, and far enough below the largest double
// that an earning, or a doubled one, stays a number.
inline constexpr double kMaxAmount = 1e300;
// The last hero level bought: the price of the next (5 L² + 10, 32-bit) wraps past it.
inline constexpr int kMaxHeroLevel = 20725;
inline constexpr int kMaxHeroRank = 4;
// The last plus level bought: the key price of the next (150 P² + 3 P + 5) wraps past it.
inline constexpr int kMaxHeroPlus = 3784;
inline constexpr int kMaxArmorLevel = 25;
// Dungeon stages (and the levels of the dungeon quests) run to 30.
inline constexpr int kMaxDungeonStage = 30;
// The highest maximum level of the artifact table.
inline constexpr int kMaxArtifactLevel = 100;
// Max-up levels 0-2: the max-up rows sell 5 (10 for tickets), the mine shop sells levels 0 and 1 to 10.
inline constexpr int kMaxMaxUpLevel = 10;
inline constexpr int kMaxSpecialLevel = 20;
// Quests 0-5 can be claimed to level 99999.
inline constexpr int kMaxQuestLevel = 99999;
inline constexpr float kRaidTime = 300;
inline constexpr int kFastQuests = 100;

// The first member that breaks its rule, as "ClearStage: -1 is below 0", or nothing.
std::optional<std::string> OutOfRange(const GameData& g);
// The record read into range: every member that breaks its rule set to the nearest value it
// allows (a long array cut to its length, a name to kMaxText bytes). Returns whether anything changed.
bool IntoRange(GameData& g);

// The wave a stored ClearStage starts at: 0 (a new run) and anything below start at wave 1.
inline int StartWave(int clearStage) { return clearStage < 1 ? 1 : clearStage > kMaxWave ? kMaxWave : clearStage; }
// An amount as the game reads it: what is not a number counts as nothing.
inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
inline float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
// A count held as the game reads it: never below 0.
inline int Held(int count) { return count < 0 ? 0 : count; }
// A counter that stops at its maximum instead of wrapping to a negative count.
inline void CountUp(int& counter, int n = 1) { counter = counter > INT_MAX - n ? INT_MAX : counter + n; }

}  // namespace record
