#pragma once
// The game's rules: the formulas that turn the player record and the reference tables into
// stats, prices, caps, rewards and the texts that show them. Nothing here changes the record;
// only GetAdded_Data refreshes the thirteen bonus members of the component itself.
//
// Scene setup: one per scene that uses the rules, on any object:
//   engine.create("DataBaseScript").add<DataBaseScript>();
// It registers itself in `instance` as it comes alive. The record is read through
// DataManager, the tables through DataTableManager::instance (a missing table row throws
// std::out_of_range at the caller).
//
// Hero and skill numbers are 0-4; hero h owns skill h. Integer results are 32-bit with
// wrap-around (rules/arith.hpp).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "record/data_stream_manager.hpp"

class DataTableManager;
class GameData;
struct RefArtifact;

class DataBaseScript : public ff::Component {
 public:
  FF_PER_ENGINE(DataBaseScript*, instance) = nullptr;

  // Preference keys by hero: the auto-potion switch, its hit-point threshold, the auto-skill switch.
  std::array<std::string, 5> String_Auto_Potion;
  std::array<std::string, 5> String_Auto_Potion_Value;
  std::array<std::string, 5> String_Auto_Skill;

  // Tuning constants; a scene may set others.
  int Max_Stage_Boss = 30;     // highest level of the dungeon quests 6-10
  int MIN_REBIRTH_STAGE = 50;  // lowest current wave that allows a rebirth
  int MAX_HERO_RANK = 5;       // ranks run 0 .. MAX_HERO_RANK - 1
  int MAX_ARMOR_LV = 25;
  int RAID_TIME = DataStreamManager::RAID_TIME;  // seconds to earn one raid ticket
  int RAID_DEFAULT_LV = 100;                     // hero level of the party damage shown in boss mode
  int NEED_ARTIPACT_BTN = 10;                    // highest wave that opens the artifact tab
  int NEED_ARMOR_BTN = 10;
  int NEED_DUNGEON_BTN = 10;
  int PRICE_POTION = 30;      // gems
  int PRICE_SOULSTONE = 30;   // gems
  int PRICE_DSTONE = 30;      // gems for one raid ticket
  int PRICE_REBIRTH2X = 500;  // gems for the double-reward rebirth
  int MAX_SPEACIAL_LV = 20;
  int PRICE_SPEACIAL_OPEN = 10;  // honor

  // The bonus block, in GetAdded_Data's order; every call of it overwrites them. All in %.
  int Addkey = 0;                  // keys at rebirth
  int AddDam = 0;                  // hero damage
  int AddHp = 0;                   // hero hit points
  int AddAS = 0;                   // hero attack speed value
  int AddCT = 0;                   // skill charge speed
  int AddSDAM = 0;                 // skill strength
  int GetGoldPlus = 0;             // gold gained
  int GetBonePlus = 0;             // bones gained
  int ReduceUP = 0;                // hero level-up price reduction
  int Persent_Critical = 0;        // critical chance of normal attacks
  int Damage_Critical = 0;         // extra damage of a normal critical hit
  int Persent_Critical_magic = 0;  // critical chance of skill attacks
  int Damage_Critical_magic = 0;   // extra damage of a skill critical hit

  void awake() override;
  void onDestroy() override;

  // Hero and party stats -----------------------------------------------------------------
  // damage, attack speed value, hit points, defence (0)
  std::array<int, 4> GetHeroData(int hero, int level);
  std::array<int, 4> GetHeroData_JustAbility(int hero, int level) const;
  // Per-rank factors: damage, attack speed, hit points, healing charge.
  std::array<float, 4> GetArmorAbilty(int hero) const;
  // Armor piece effects in %: attack speed, hit points, damage, skill charge, skill strength.
  std::array<int, 5> Get_Armor_Data_Persent(int hero) const;
  // damage %, hit points %
  std::array<int, 2> Get_Plus_Normal_Ability(int plus) const;
  // needed plus level, bonus type, bonus %
  std::array<int, 3> GET_HERO_PLUS_DATA(int milestone) const;
  // Sum of the reached milestones' bonuses by type 0-4.
  std::array<int, 5> GET_PLUS_DATA_END(int plus) const;
  bool Check_Plus_Ability_Bool(int milestone, int plus) const;
  std::string OutData_All_Plus_String_with_Type(int milestone) const;
  std::array<int, 13> GetAdded_Data();
  int GetDps();
  int GetDps_With_Lv(int level);

  // Monsters ---------------------------------------------------------------------------------
  // damage, attack speed value, hit points, defence, gold, gems, keys
  std::array<int, 7> GetMonsterData(int monster, int level) const;
  std::array<int, 7> GetMonsterData_Boss(int monster, int level) const;
  int Get_Data_Int_Float_Multiple(int value, float factor) const;

  // Skills and speed -------------------------------------------------------------------------
  int GetSkillAbility(int skill);
  int GetSkillAbility_Heal(int skill) const;
  float GetSkill_Time(int skill) const;
  float Get_Heal_Coldtime(int rank) const;
  float Get_Total_Coldtime_Persent_by_Skill(int skill) const;
  float Get_Total_Coldtime_Plus_Persent();
  float Get_Total_Player_Coldtime_float_by_Skill(int skill, bool asFactor);
  int Get_Total_Time_Speed_Up() const;
  float Get_Player_TimeSpeed() const;

  std::string Get_Sprite_Name_Hero(int hero, int rank) const;
  std::string Get_String_Name_Hero(int hero, int rank) const;

  // Prices and caps ---------------------------------------------------------------------------
  int GetPriceUpgradeHero(int level);
  int Get_Upgrade_Multy_Numb(int index) const;
  int GetPriceHeroArmor(int hero, int rank) const;
  int Get_Price_Armor(int level) const;
  int Get_Price_POWERUP(int powerup) const;
  std::string Get_PowerUp_NAME(int powerup) const;
  std::string Get_PowerUp_TEXT(int powerup) const;
  // Effect of a power-up at a level (% or, for 2 and 4, chance points) and its highest level.
  int Get_PowerUp_Value(int powerup, int level) const;
  int Get_PowerUp_MAXLV(int powerup) const;
  bool Check_Powerup_Red() const;
  int Get_Price_MAXUP(int maxup) const;
  // The cap a max-up gives at a level, and its highest level.
  int Get_MAXUP_Value(int maxup, int level) const;
  int Get_MAXUP_MAXLV(int maxup) const;
  int Max_Soulstone() const;
  int Max_Poiton() const;
  int Max_Raid_Ticekt() const;
  int Get_Price_Hero_Plus(int plus) const;
  std::array<int, 20> GetData_Artifact_Csv(int artifact) const;
  int GetArtipactPrice(int artifact, int level) const;
  int GetArtipactValue(int artifact, int level) const;
  int Get_Artipact_Price_Type(int artifact) const;
  int Get_Artipact_MAXLV(int artifact) const;
  // name, description
  std::array<std::string, 2> Get_String_Name_Artifact(int artifact) const;
  std::string Get_Sprite_Name_Artifact(int artifact) const;
  std::string Get_Armor_NAME(int piece) const;
  std::string Get_Armor_TEXT(int piece) const;
  int GetData_Speacial_Data(int hero, int special, int level) const;
  std::string GetData_Speacial_Name(int hero, int special) const;
  std::string GetData_Speacial_Text(int hero, int special) const;

  // Rebirth, quests and rewards ----------------------------------------------------------------
  double GetKey_Rebirth(int highestStage, int type);
  double GetHoner_Rebirth(int highestStage);
  int Max_Honor_Get_Rebirth(int highestStage) const;
  // needed, progress, (unused), 1 while not reached, name text
  std::array<int, 5> Quest_Data(int quest, int level) const;
  bool Quest_Bool(int quest) const;
  std::string Quest_Text(int quest) const;
  int Quest_Get_Gem(int quest) const;
  int Get_Persent_CHEST() const;
  std::array<int, 10> Get_Boss_Map_Data(int mode, int stage) const;
  // kind and amount of the stage's clear reward
  std::array<int, 2> Get_Drop_Armor_Ruby_By_Boss(int mode, int stage) const;
  std::string GetData_Dungeon_Name(int mode) const;
  ff::Color Get_Color_Dungeon_Mode(int mode) const;
  int WaveToStage(int wave) const;
  // Gold paid into the 64-bit gold count, so these products are taken in 64 bits: a strong
  // party's damage times the gems of a shop offer passes the 32-bit range.
  std::int64_t GetGold_OrbitAds();
  std::int64_t GetGold_Dps(int gems);
  int Get_Potion_Ability() const;

  // Number and time formatting --------------------------------------------------------------------
  std::string Get_String_Number_Gold(double amount) const;
  std::string SecondToTime(int seconds) const;
  std::string SecondToTime_3(int seconds) const;

 private:
  static GameData& record();
  static DataTableManager& tables();
  const RefArtifact& artifact(int artifact) const;
  // AV(n): artifact n's value at its level; PV(k): power-up k's value at its level.
  int AV(int artifact) const;
  int PV(int powerup) const;
  // GetHeroData with the added data already gathered (the party's sums gather it once).
  std::array<int, 4> heroData(int hero, int level, const std::array<int, 13>& added) const;
};

// The rules component of the running scene. A scene that uses the rules must have one, created
// before the component that asks; without it this throws std::logic_error saying so.
[[noreturn]] void NoRulesComponent();
inline DataBaseScript& R() {
  if (!DataBaseScript::instance) [[unlikely]]
    NoRulesComponent();
  return *DataBaseScript::instance;
}
