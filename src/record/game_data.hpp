#pragma once
// The player's whole lasting progress. Member names are also the names of the stored form, and
// the declaration order is the order in which it is written: neither may change.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record/record_json.hpp"

// A text that a new record does not have yet (written as null).
using OptText = std::optional<std::string>;

class GameData {
 public:
  OptText UserName;    // signed-in player's display name
  OptText playerName;  // device tag, set when the player is created
  std::int32_t playerLevel = 0;
  double playerExp = 0;  // reserved
  double gold = 0;
  double gem = 0;
  double key = 0;
  double bone = 0;
  std::vector<std::int32_t> Material_Armor;  // 30: heroes 0-4, rest reserved
  std::vector<std::int32_t> HeroLv;          // 5
  std::vector<std::int32_t> HeroRank;        // 5
  std::vector<std::int32_t> HeroPlus;        // 5
  std::vector<std::int32_t> Hero_A_1;        // 30: armor pieces 0-4 of hero 0
  std::vector<std::int32_t> Hero_A_2;        // 30
  std::vector<std::int32_t> Hero_A_3;        // 30
  std::vector<std::int32_t> Hero_A_4;        // 30
  std::vector<std::int32_t> Hero_A_5;        // 30
  std::int32_t ClearStage = 0;               // wave of the current run
  std::vector<std::int32_t> Dungeon_Clear;   // 100: modes 0-4, raised only
  std::vector<std::int32_t> ArtipactLv;      // 100: artifacts 0-17
  std::vector<bool> ArtipactHave;            // 100, reserved
  std::int32_t MAX_REBIRTH = 0;
  std::int32_t MAX_DUNGEON = 0;  // highest wave ever, raised only
  std::int32_t MAX_GOLD = 0;     // reserved
  std::int32_t MAX_GEM = 0;      // reserved
  std::int32_t MAX_KEY = 0;      // reserved
  std::int32_t MAX_TIME = 0;     // play time, whole seconds
  std::int32_t MAX_KILLMONSTER = 0;
  std::int32_t MAX_CLEARNUMB = 0;
  std::int32_t MAX_VIEWVIDEO = 0;
  std::vector<std::int32_t> scroll;    // 6, reserved
  std::vector<std::int32_t> material;  // 100, reserved
  std::int32_t PotionHave = 0;
  std::vector<std::int32_t> UpgradeLv;          // 100: 0 soul-stone cap, 1 potion cap, 2 ticket cap
  std::vector<std::int32_t> UpgradeLv_PowerUp;  // 100: power-ups 0-7
  std::vector<std::int32_t> WeaponHave;         // 100, reserved
  std::vector<std::int32_t> WeaponLv;           // 100, reserved
  std::vector<std::int32_t> RelicsHave;         // 100, reserved
  std::vector<std::int32_t> RelicsLv;           // 100, reserved
  std::vector<std::int32_t> PetHave;            // 100, reserved
  std::vector<std::int32_t> PetLv;              // 100, reserved
  std::vector<std::int32_t> SkillEquip;         // 3, reserved
  std::vector<std::int32_t> RelicsEquip;        // 3, reserved
  std::vector<std::int32_t> QuestLv;            // 100: quests 0-10
  std::int32_t SoulStone = 0;
  std::vector<float> BuffTime;  // 20: seconds left of each buff
  float RaidTime = 0;           // seconds towards the next raid ticket
  std::int32_t RaidTicket = 0;
  double Honer = 0;
  std::vector<std::int32_t> Sp_1;                  // 4: special abilities of hero 0
  std::vector<std::int32_t> Sp_2;                  // 4
  std::vector<std::int32_t> Sp_3;                  // 4
  std::vector<std::int32_t> Sp_4;                  // 4
  std::vector<std::int32_t> Sp_5;                  // 4
  std::vector<bool> Sp_1_bool;                     // 4: opened abilities of hero 0
  std::vector<bool> Sp_2_bool;                     // 4
  std::vector<bool> Sp_3_bool;                     // 4
  std::vector<bool> Sp_4_bool;                     // 4
  std::vector<bool> Sp_5_bool;                     // 4
  std::vector<bool> Fast_Quest;                    // 100: completed fast quests, from 1
  std::int32_t Fast_Quest_Now_index = 0;           // fast quest in progress, 100 when all are done
  std::vector<std::int32_t> Fast_Quest_Now_Value;  // 100: progress by quest type

  // Every array at its length for a new record, all zero, false or absent.
  GameData();
  bool operator==(const GameData&) const = default;
};

// The members in declaration order, as the stored form names and writes them.
std::span<const record::Member<GameData>> recordMembers(const GameData*);
