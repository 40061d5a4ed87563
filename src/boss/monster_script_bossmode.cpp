/*
 * Feeds the shared combatant core with the numbers of one boss-fight slot. GetData fills a hero
 * from Player_Data and RESETMON a monster from Enemy_Data, both indexed by Num, so the controller
 * has to fill those tables first. Each copy also empties the attack gauge and redraws both bars;
 * without a controller they return with nothing changed.
 */
#include "boss/monster_script_bossmode.hpp"

#include <algorithm>

#include "boss/gamescript_boss.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"

namespace {

Gamescript_Boss* gb() { return Gamescript_Boss::instance; }

}  // namespace

Fight* MonsterScript_bossmode::fight() const { return Gamescript_Boss::instance; }

ff::Vec2 MonsterScript_bossmode::Center() const {
  return object().worldPosition() + ff::Vec2{0, PlayerBool ? 0.5f : 0.7f};
}

void MonsterScript_bossmode::GetData() {
  auto* g = gb();
  if (!g) return;
  const auto& m = g->Player_Data[static_cast<std::size_t>(Num)];
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  StreamAS = 0;
  AsBarValue = 0;
  MaxHP = HP;
  if (Sprite_This && DataManager::HasInstance()) {
    const int rank = rules::at(DataManager::Instance().gameData.HeroRank, Num);
    // The rank is held to 0..4 and then shifted by one for the picture name: rank 2 gives suffix
    // 3, rank 9 gives 5.
    Sprite_This->picture = PicturePrefix + std::to_string(std::clamp(rank, 0, 4) + 1);
  }
  SetHpBar();
  SetAsBar();
}

void MonsterScript_bossmode::RESETMON() {
  auto* g = gb();
  if (!g) return;
  const auto& m = g->Enemy_Data[static_cast<std::size_t>(Num)];
  // Monster number 0 marks a slot without a monster, so it is emptied before any stats or picture
  // are taken from the record.
  if (m.MonsterNum == 0) {
    EMPTY();
    return;
  }
  showAlive(true);
  if (Bar_Lv && Bar_Lv->activeSelf()) Bar_Lv->setActive(false);
  Death_Bool = false;
  StreamAS = AsBarValue = 0;
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  GOLD = m.M_GOLD;
  GEM = m.M_GEM;
  KEY = m.M_KEY;
  MaxHP = HP;
  if (Sprite_This) Sprite_This->picture = "Mon_" + std::to_string(m.MonsterNum);
  SetHpBar();
  SetAsBar();
}

std::span<const ff::OpEntry> MonsterScript_bossmode::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&MonsterScript_bossmode::GetData>("GetData"),
      ff::op<&MonsterScript_bossmode::RESETMON>("RESETMON"),
      ff::op<&MonsterScript_bossmode::RESETPLAYER>("RESETPLAYER"),
      ff::op<&MonsterScript_bossmode::EMPTY>("EMPTY"),
      ff::op<&MonsterScript_bossmode::HIT_int>("HIT"),
      ff::op<&MonsterScript_bossmode::HEAL_int>("HEAL"),
      ff::op<&MonsterScript_bossmode::ATTACK>("ATTACK"),
      ff::op<&MonsterScript_bossmode::DEATH>("DEATH"),
  };
  return table;
}
