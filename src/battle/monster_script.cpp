/*
 * Loads a fighter's numbers from the Game_Script slot named by Num and pays out when a monster
 * falls. Heroes go through loadHeroStats, either fresh or keeping the damage taken; monsters are
 * loaded by GetData or brought back by RESETMON, which also sets the gold and keys that DROPITEM
 * later pays. ChangeAnimation follows each monster load, because the picture depends on the kind
 * just read. Other code can reach these methods by name through the table in ops.
 */
#include "battle/monster_script.hpp"

#include "battle/combat_math.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/pickups.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "record/record_limits.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {

Game_Script* gs() { return Game_Script::instance; }
bool pref(const char* key) { return ff::Engine::current().prefs().getInt(key) != 0; }
// Without a stream manager every buff counts as off.
bool buff(int i) {
  auto* t = DataStreamManager::instance;
  return t && t->BuffBool[static_cast<std::size_t>(i)];
}

ff::Object* spawnPickup(mag_item::TYPEITEM kind, ff::Vec2 at) { return SpawnPickupObject(kind, at); }

}  // namespace

Fight* MonsterScript::fight() const { return Game_Script::instance; }

// Only heroes load themselves; a monster slot waits for GetData or RESETMON.
void MonsterScript::start() {
  if (PlayerBool) GetData();
}

// A point above the feet, higher on the larger bosses, used for instance to place the skill cast
// effect.
ff::Vec2 MonsterScript::Center() const {
  const ff::Vec2 p = object().worldPosition();
  const bool boss = !PlayerBool && Bool_Boss;
  return p + ff::Vec2{0, boss ? 0.8f : 0.5f};
}

void MonsterScript::loadHeroStats(bool keepDamage) {
  auto* g = gs();
  if (!g) return;
  const auto& m = g->Player_Data[static_cast<std::size_t>(Num)];
  StreamAS = 0;
  AsBarValue = 0;
  Index_Monster = 0;
  Rare_Monster = 0;
  show(Bar_Lv, true);
  // The plate gets a message only when the level differs from the one last sent.
  if (Bar_Lv && shownLevel_ != m.M_Lv) {
    shownLevel_ = m.M_Lv;
    Bar_Lv->send("SetTextData", m.M_Lv);
  }
  // Keeping the damage moves HP by the change in the maximum: 70 of 100 with a new maximum of 130
  // becomes 70 + (130 - 100) = 100, still 30 short. This needs the old MaxHP, so MaxHP is
  // overwritten only afterwards.
  if (keepDamage)
    HP = rules::add(HP, rules::sub(m.M_HP, MaxHP));
  else
    HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  MaxHP = m.M_HP;
  // The hero's look follows its rank.
  if (Sprite_This && DataBaseScript::instance && DataManager::HasInstance()) {
    // Ranks outside 0 to 4 use the nearest picture: rank 2 ends in "3", and rank 7 ends in "5"
    // like rank 4.
    const int rank = rules::at(DataManager::Instance().gameData.HeroRank, Num);
    std::string pic = PicturePrefix + std::to_string(std::clamp(rank, 0, 4) + 1);
    if (pic != Sprite_This->picture) Sprite_This->picture = std::move(pic);
  }
  SetHpBar();
  SetAsBar();
}

void MonsterScript::GetData() {
  if (PlayerBool) {
    // A hero loaded this way starts with full HP.
    loadHeroStats(false);
    return;
  }
  auto* g = gs();
  if (!g) return;
  const auto& m = g->Enemy_Data[static_cast<std::size_t>(Num)];
  StreamAS = 0;
  AsBarValue = 0;
  show(Bar_Lv, true);
  if (Bar_Lv) Bar_Lv->send("SetTextData", m.M_Lv);
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  LV = m.M_Lv;
  Index_Monster = m.MonsterNum;
  Rare_Monster = 0;
  // Number 0 has no row in the monster table, so its rarity stays 0.
  if (m.MonsterNum >= 1 && DataTableManager::instance)
    Rare_Monster = DataTableManager::instance->refMonster.at(m.MonsterNum).E_RARE;
  ChangeAnimation();
  MaxHP = HP;
  SetHpBar();
}

// Does nothing for monsters; only heroes can take new numbers in the middle of a fight this way.
void MonsterScript::GetData_NotReset() {
  if (PlayerBool) loadHeroStats(true);
}

void MonsterScript::RESETMON() {
  Index_Monster = 0;
  Rare_Monster = 0;
  auto* g = gs();
  if (!g) return;
  const auto& m = g->Enemy_Data[static_cast<std::size_t>(Num)];
  // An empty slot stops here: it is not brought back to life, and its kind and rarity are already
  // cleared.
  if (m.MonsterNum == 0) return;
  showAlive(true);
  Death_Bool = false;
  if (PLAYEROB) PLAYEROB->alpha = 1;
  if (Bar_Lv && shownLevel_ != m.M_Lv) {
    shownLevel_ = m.M_Lv;
    Bar_Lv->send("SetTextData", m.M_Lv);
  }
  AsBarValue = 0;
  StreamAS = 0;
  HP = m.M_HP;
  DAM = m.M_DAM;
  AS = m.M_AS;
  DEF = m.M_DEF;
  LV = m.M_Lv;
  // The wave's gold is doubled on loading, before any buff: 15 becomes 30.
  GOLD = rules::fmul(m.M_GOLD, 2.0f);
  GEM = m.M_GEM;
  KEY = m.M_KEY;
  Index_Monster = m.MonsterNum;
  if (Index_Monster > 0 && DataTableManager::instance) {
    const RefMonster& r = DataTableManager::instance->refMonster.at(Index_Monster);
    Rare_Monster = r.E_RARE;
    // This flag sets the aim height and the sprite size. Which kill counter goes up is decided by
    // rarity instead, in DROPITEM.
    Bool_Boss = r.E_TYPE == 2 || r.E_TYPE == 4;
  }
  MaxHP = HP;
  SetHpBar();
  SetAsBar();
  // Runs after the kind and the boss flag are set, since the picture comes from one and the size
  // from the other.
  ChangeAnimation();
}

void MonsterScript::RESETGAUGE() {
  StreamAS = 0;
  SetAsBar();
}

void MonsterScript::HIT_NEW(const std::vector<int>& a) {
  // The list holds the damage, then the hero; a shorter one is dropped and further entries are
  // ignored.
  if (a.size() < 2) return;
  HIT_NEW(a[0], a[1]);
}

// A skill hit with no striking hero: no plus bonus, no critical sound.
void MonsterScript::HIT_SKILL(int damage) {
  if (Death_Bool) return;
  Strike(damage, Blow::Skill, 0, false);
}

void MonsterScript::DROPITEM() {
  if (PlayerBool) return;
  auto* g = gs();
  if (!g) return;
  record::CountUp(g->Q_KILLMONSTER);
  if (Rare_Monster >= 3)
    g->Death_Enemy_Boss();
  else
    g->Death_Enemy_Normal();
  const int gold = combat::Payout(GOLD, buff(0), buff(3), g->GetGoldPlus);
  // From here GOLD holds the amount paid, until RESETMON loads it anew.
  GOLD = gold;
  auto& rnd = engine().random();
  auto offset = [&rnd] { return ff::Vec2{rnd.range(-0.2f, 0.2f), rnd.range(-0.2f, 0.2f)}; };
  // With this setting on, the gold is credited at once and no coins appear.
  if (pref("Q_GOLD")) {
    g->GOLD += gold;
  } else {
    // Coins on the field are not yet the player's: each adds its value when mag_item::Collect
    // runs. Thousands marked thousandsAtOnce skip that and are credited directly.
    const combat::Coins coins = combat::SplitCoins(gold);
    for (int i = 0; i < coins.thousands; ++i) {
      if (!coins.thousandsAtOnce) {
        Ins_Gold_1000(offset());
      } else {
        g->GOLD += 1000;
      }
    }
    for (int i = 0; i < coins.hundreds; ++i) Ins_Gold_100(offset());
    for (int i = 0; i < coins.tens; ++i) Ins_Gold_10(offset());
    for (int i = 0; i < coins.ones; ++i) Ins_Gold_1(offset());
  }
  if (KEY > 0) {
    // The monster's KEY amount is paid out as bones. Unlike gold, it drops as one pickup that is
    // sent the whole number.
    const int n = combat::Payout(KEY, buff(1), false, g->GetBonePlus);
    if (pref("Q_GOLD")) {
      g->GetBone_InGame(n);
    } else if (auto* o =
                   spawnPickup(mag_item::TYPEITEM::BONE, object().worldPosition() + offset() + ff::Vec2{0, 0.3f})) {
      o->send("SetNumber", n);
    }
  }
}

void MonsterScript::Ins_Gold_1(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}
void MonsterScript::Ins_Gold_10(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD10, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}
void MonsterScript::Ins_Gold_100(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD100, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}
void MonsterScript::Ins_Gold_1000(ff::Vec2 off) {
  spawnPickup(mag_item::TYPEITEM::GOLD1000, object().worldPosition() + ff::Vec2{0, 0.3f} + off);
}

void MonsterScript::ChangeAnimation() {
  if (PlayerBool || !Sprite_This || Index_Monster <= 0) return;
  // The sprite is touched only for the first picture or a new kind, so repeated loads of one kind
  // cost nothing.
  if (shownPicture_.empty() || Index_Monster != shownKind_) {
    shownKind_ = Index_Monster;
    shownPicture_ = "Mon_" + std::to_string(Index_Monster);
    Sprite_This->picture = shownPicture_;
    // Bosses were drawn larger, on a taller box.
    Sprite_This->size = Bool_Boss ? ff::Vec2{173.0f / 128, 160.0f / 128} : ff::Vec2{130.0f / 128, 130.0f / 128};
    // Raised by half its height, the sprite stands with its feet on the object's position: a boss
    // 1.25 tall is moved up 0.625.
    Sprite_This->offset = {0, Sprite_This->size.y * 0.5f};
  }
}

std::span<const ff::OpEntry> MonsterScript::ops() const {
  // Static, so the returned span stays valid after the call. The strings are the names senders use
  // and have to match theirs.
  static constexpr ff::OpEntry table[] = {
      ff::op<&MonsterScript::GetData>("GetData"),
      ff::op<&MonsterScript::GetData_NotReset>("GetData_NotReset"),
      ff::op<&MonsterScript::RESETPLAYER>("RESETPLAYER"),
      ff::op<&MonsterScript::RESETMON>("RESETMON"),
      ff::op<&MonsterScript::EMPTY>("EMPTY"),
      ff::op<&MonsterScript::RESETGAUGE>("RESETGAUGE"),
      ff::op<&MonsterScript::ATTACK>("ATTACK"),
      ff::op<&MonsterScript::HIT_int>("HIT"),
      ff::op<&MonsterScript::HIT_NEW_op>("HIT_NEW"),
      ff::op<&MonsterScript::HEAL_int>("HEAL"),
      ff::op<&MonsterScript::DEATH>("DEATH"),
      ff::op<&MonsterScript::DROPITEM>("DROPITEM"),
  };
  return table;
}
