#pragma once
// One record per row of each reference table, its members in the table's column order.
// The key (the row's first column) is the dictionary key and is not repeated here.
#include <array>
#include <cstdint>
#include <string>

// Normal stages 1..100.
struct RefLevel {
  int MAP_LV = 0;      // base monster level
  int MAP_GR_IMG = 0;  // background picture number
  int MAP_M1 = 0;      // monster numbers of the five places; 0 leaves a place empty
  int MAP_M2 = 0;
  int MAP_M3 = 0;
  int MAP_M4 = 0;
  int MAP_M5 = 0;
  int MAP_ETC = 0;

  std::array<int, 5> Monsters() const { return {MAP_M1, MAP_M2, MAP_M3, MAP_M4, MAP_M5}; }
};

// Dungeon stages: a stage row plus the clear reward.
struct RefLevel_boss {
  int MAP_LV = 0;
  int MAP_GR_IMG = 0;
  int MAP_M1 = 0;
  int MAP_M2 = 0;
  int MAP_M3 = 0;
  int MAP_M4 = 0;
  int MAP_M5 = 0;
  int MAP_Drop_Item = 0;  // armor material kind
  int MAP_Drop_Num = 0;   // amount of it
  int MAP_ETC = 0;

  std::array<int, 5> Monsters() const { return {MAP_M1, MAP_M2, MAP_M3, MAP_M4, MAP_M5}; }
};

struct RefMonster {
  std::string E_NAME;
  int E_RARE = 0;  // rarity; above 2 counts as a boss kill
  int E_TYPE = 0;  // 0, 1 ordinary; 2 boss; 3 hits every hero; 4 boss that hits every hero
  int E_DAMAGE = 0;
  int E_ATSP = 0;
  int E_HP = 0;
  int E_DEF = 0;
  int E_GOLD = 0;
  int E_GEM = 0;
  int E_KEY = 0;
};

// Keyed by artifact number + 1.
struct RefArtifact {
  int ITEM_Name_Int = 0;      // data text of the name
  int ITEM_Infor_Int = 0;     // data text of the description
  int ITEM_Type_Upgrade = 0;  // 0 costs keys, 1 costs gems
  int ITEM_VALUE = 0;         // effect per level, %
  int ITEM_MAX_LV = 0;
  int ITEM_VALUE_MAX = 0;
  int ITEM_UPGRADE_PRICE = 0;  // base price
  std::string ITEM_ETC;
};

// Keyed by the chain index, from 1.
struct RefFastquest {
  std::string Q_NAME_STRING;
  int Q_NAME = 0;
  int Q_QUEST_TYPE_1 = 0;   // goal kind
  int Q_QUEST_TYPE_2 = 0;   // goal sub-kind
  int Q_QUEST_VALUE = 0;    // amount to reach
  int Q_REWARD_TYPE_1 = 0;  // reward kind; only 2 (gems) grants anything
  int Q_REWARD_TYPE_2 = 0;
  int Q_REWARD_VALUE = 0;
  std::string Q_ETC;
};

struct RefWeapon {
  std::string ITEM_NAME;
  std::uint8_t ITEM_LVLIMIT = 0;
  std::uint8_t ITEM_RARITY = 0;
  std::uint8_t ITME_TYPE = 0;
  int ITEM_DAMAGE = 0;
  float ITEM_ATSPEED = 0;
  int ITEM_DPS = 0;
  std::uint8_t ITEM_SP_NUM = 0;
  std::uint8_t ITEM_SP_VALUE = 0;
  float ITEM_ATTACK_RANGE = 0;
  int ITEM_PRICE = 0;
  std::string ITEM_ETC;
};

// One text in each of the eleven languages; the member order is the language index 0..10.
struct RefLanguage {
  std::string EN, KO, JP, CN, TI, IN, RU, VI, PO, GE, TU;

  static constexpr int kLanguages = 11;
  // The text of language index 0..10.
  const std::string& Text(int index) const {
    static constexpr std::string RefLanguage::*columns[kLanguages] = {
        &RefLanguage::EN, &RefLanguage::KO, &RefLanguage::JP, &RefLanguage::CN, &RefLanguage::TI, &RefLanguage::IN,
        &RefLanguage::RU, &RefLanguage::VI, &RefLanguage::PO, &RefLanguage::GE, &RefLanguage::TU};
    return this->*columns[index];
  }
  std::string& Text(int index) { return const_cast<std::string&>(static_cast<const RefLanguage&>(*this).Text(index)); }
};

// The data text table has the same layout as the main one.
struct RefLanguage_Data : RefLanguage {};
