/*
 * Sets up the stage battle, fills its stat records and saves it, all around one live block of
 * currencies and counters. awake publishes the battle and its purse, start copies the saved record
 * into the live block, fills the hero and monster records and then resets the monster slots.
 * During play the live fields are the working copy, and PLAYDATASAVE writes them back to the
 * record. The order in start matters: the wave number chooses the monsters, and the records have
 * to be filled before the slots are reset or emptied by them.
 */
#include "battle/game_script.hpp"

#include <stdexcept>

#include "battle/combat_rules.hpp"
#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"
#include "battle/plus_script.hpp"
#include "flow/music.hpp"
#include "record/data_stream_manager.hpp"
#include "record/record_limits.hpp"
#include "rules/arith.hpp"
#include "tables/data_table_manager.hpp"

using namespace battle_parts;

Game_Script::Game_Script() = default;

void Game_Script::awake() {
  // The battle reads the rules and the tables at every step; a scene without them is built wrong.
  if (!DataBaseScript::instance)
    throw std::logic_error("the battle needs a rules component (DataBaseScript) in its scene, created before it");
  if (!DataTableManager::instance)
    throw std::logic_error("the battle needs the reference tables (DataTableManager) loaded before it");
  // Publishing comes after both checks, so a battle that throws above never becomes the instance
  // or the live purse.
  instance = this;
  Purse::SetLive(&purse_);
  // Feedback gets a pointer to the wave number, not a copy, so it sees later changes. onDestroy
  // has to clear it, or it would outlive the member it points to.
  FeedbackState::Of(engine()).NowWave = &NowWave;
  Bool_GameOver = false;
  prefs().setInt("MODE", 0);
  prefs().setInt("bgm", 1);
  if (BGM_MANAGER::instance) BGM_MANAGER::instance->SetBgm();
}

void Game_Script::onDestroy() {
  // A battle that another has already replaced leaves the shared state alone. The purse and wave
  // pointers below are likewise cleared only while they still point here.
  if (instance != this) return;
  instance = nullptr;
  if (&Purse::Current() == &purse_) Purse::SetLive(nullptr);
  Game_State = game_state::Running;  // shared with the combatants, it goes with the battle
  if (FeedbackState& f = FeedbackState::Of(engine()); f.NowWave == &NowWave) f.NowWave = nullptr;
}

// The live block: every currency and counter is a member of the battle.
namespace {
// Holds pointers to members rather than values, so one constant table serves whichever battle is
// given, and Amount returns a reference: writing through it changes the battle's own GOLD or
// POTION. Doubles and ints need separate lists.
constexpr PurseTable<Game_Script> kLiveBlock{
    {&Game_Script::GOLD, &Game_Script::GEM, &Game_Script::KEY, &Game_Script::BONE, &Game_Script::HONER},
    {&Game_Script::POTION, &Game_Script::SoulStone, &Game_Script::RAIDTICKET, &Game_Script::Q_KILLMONSTER,
     &Game_Script::Q_VIEWVIDEO, &Game_Script::Q_DUNGEON_CLEAR}};
}  // namespace

double& Game_Script::LivePurse::Amount(Coin c) { return kLiveBlock.Of(g_, c); }
int& Game_Script::LivePurse::Amount(Count c) { return kLiveBlock.Of(g_, c); }

// An index outside the list reads as 0, and SetMaterial ignores a write to one, so callers need no
// range check.
int Game_Script::LivePurse::Material(int i) const {
  return i >= 0 && i < static_cast<int>(g_.Material_Armor.size()) ? g_.Material_Armor[static_cast<std::size_t>(i)] : 0;
}

void Game_Script::LivePurse::SetMaterial(int i, int amount) {
  if (i >= 0 && i < static_cast<int>(g_.Material_Armor.size())) g_.Material_Armor[static_cast<std::size_t>(i)] = amount;
}

void Game_Script::start() {
  // The record is read here rather than as the scene loads: in the first scene the manager
  // loads it when it starts, just before this.
  NowWave = record::StartWave(rec().ClearStage);
  // Comes before SetEnemyData, which asks Plus_Script for the abilities that weaken the monsters.
  if (Plus_Script::instance) Plus_Script::instance->Set_SP_Value();
  StartUserData();
  GetArtipactData();
  Game_State = game_state::Running;
  Popup_State = battle_popup::None;
  Targetting = false;
  TargettingNum = 0;
  RecHeroNum = 0;
  // Records first, then the slot reset, then DataGet, which empties the slots whose record has
  // monster number 0.
  SetEnemyData();
  MonsterDataSend();
  DataGet();
  DataGetSkill();
  SetSkillText();
  for (auto& s : Skill_Time_Stream) s = 0;
  fx::Banner(fx::banner::StageStart);
  fx::SetBgm();
  if (TestMode) buildTestButtons();
}

void Game_Script::buildTestButtons() {
  auto add = [this](const char* caption, float x, std::function<void()> onClick) {
    auto& b = engine().createUI(std::string("Test_") + caption, engine().find("UI Root"));
    // The offsets 0 and 100 put the buttons at 50 and 150, so two boxes 100 wide stand side by
    // side without overlapping.
    b.position = {x + 50, 50};
    b.add<ff::Panel>(ff::Vec2{100, 100}, ff::Color::rgb(0x5a2a2a, 220), 5000);
    b.add<ff::Label>(caption, 20).box(96).depth = 5001;
    b.add<ff::Collider>(ff::Vec2{100, 100}, 5000);
    b.add<ff::Button>().onClick = std::move(onClick);
  };
  add("restart", 0, [this] { engine().loadScene("Loading"); });
  add("NextWave", 100, [this] { NextWave(); });
}

// Overwrites the live block from the record, so gains not yet saved are dropped. Call it only when
// the record is meant to win.
void Game_Script::StartUserData() {
  const GameData& g = rec();
  GOLD = record::Finite(g.gold);
  GEM = record::Finite(g.gem);
  KEY = record::Finite(g.key);
  BONE = record::Finite(g.bone);
  POTION = record::Held(g.PotionHave);
  HONER = record::Finite(g.Honer);
  SoulStone = record::Held(g.SoulStone);
  TIME_STREAM = static_cast<float>(g.MAX_TIME);
  Q_DUNGEON_CLEAR = g.MAX_CLEARNUMB;
  Q_KILLMONSTER = g.MAX_KILLMONSTER;
  Q_VIEWVIDEO = g.MAX_VIEWVIDEO;
  // The live list has 30 entries whatever the length of the saved one, and PLAYDATASAVE writes the
  // same 30 back.
  for (int i = 0; i < 30; ++i) Material_Armor[static_cast<std::size_t>(i)] = rules::at(g.Material_Armor, i);
  RAIDTICKET = record::Held(g.RaidTicket);
  SetHeroData();
  // At scene start the menu, which starts after the battle, draws itself from this block.
  if (auto* m = menu(); m && m->MenuStarted()) {
    m->RefreshRecoveryOffer();
    m->RefreshHeroRows();
  }
}

// Also the last step of PLAYDATASAVE, so the added figures are taken afresh after each save.
void Game_Script::GetArtipactData() { TakeAddedFigures(R().GetAdded_Data()); }

namespace {
// The level comes from the saved record, not from the live block, so a new level must be in rec()
// before this runs. MonsterNum is left as it was.
void loadHeroRecord(Game_Script::MonsterClass& m, int h) {
  const int L = rules::at(rec().HeroLv, h);
  m.M_Lv = L;
  const auto d = R().GetHeroData(h, L);
  m.M_DAM = d[0];
  m.M_AS = d[1];
  m.M_HP = d[2];
  m.M_DEF = d[3];
  m.Price_Upgrade = R().GetPriceUpgradeHero(L);
}
}  // namespace

void Game_Script::SetHeroData() {
  for (int h = 0; h < 5; ++h) {
    loadHeroRecord(Player_Data[static_cast<std::size_t>(h)], h);
    // A hero that has not started yet only gets its record filled; GetData is for those already
    // running.
    if (auto* m = Hero(h); m && m->started()) m->GetData();
  }
}

// Refreshes one hero through GetData_NotReset instead of GetData, and does not ask whether it has
// started. Slots outside 0 to 4 are ignored.
void Game_Script::SetHeroData_One(int h) {
  if (h < 0 || h > 4) return;
  loadHeroRecord(Player_Data[static_cast<std::size_t>(h)], h);
  if (auto* m = Hero(h)) m->GetData_NotReset();
}

void Game_Script::SetHeroData_NotReset() {
  for (int h = 0; h < 5; ++h) SetHeroData_One(h);
}

void Game_Script::SetEnemyData() {
  const DataTableManager& tables = *DataTableManager::instance;
  // The reference levels repeat every 100 waves, and a multiple of 100 uses row 100 because the
  // remainder would be 0: wave 250 reads row 50, wave 300 reads row 100.
  stage_csv = NowWave % 100 == 0 ? 100 : NowWave % 100;
  const RefLevel& row = tables.refLevel.at(stage_csv);

  // Factors for M_AS, M_HP and M_DAM in that order; each stays 1 unless the matching ability is
  // held.
  float fa = 1, fh = 1, fd = 1;
  if (Plus_Script::Has(fx::special::SlowMonsters)) {
    fa = combat::ReductionFactor(Plus_Script::Value(fx::special::SlowMonsters));
    fx::Passive(fx::passive::Orange, fx::special::SlowMonsters);
  }
  if (Plus_Script::Has(fx::special::FrailMonsters)) {
    fh = combat::ReductionFactor(Plus_Script::Value(fx::special::FrailMonsters));
    startRoutine(WAIT_SP_2_2());
  }
  if (Plus_Script::Has(fx::special::WeakMonsters)) {
    fd = combat::ReductionFactor(Plus_Script::Value(fx::special::WeakMonsters));
    startRoutine(WAIT_SP_2_3());
  }

  // Each full hundred of waves adds 100 levels to the row's own: at wave 250, 250 / 100 is 2, so
  // 200 goes on top of MAP_LV.
  const int level = rules::add(row.MAP_LV, rules::mul(NowWave / 100, 100));
  MAP_BG_INDEX = row.MAP_GR_IMG;
  MAPLV = row.MAP_LV;
  const auto kinds = row.Monsters();
  for (int j = 0; j < 5; ++j) {
    auto& m = Enemy_Data[static_cast<std::size_t>(j)];
    m.M_Lv = level;
    m.MonsterNum = kinds[static_cast<std::size_t>(j)];
    const auto d = R().GetMonsterData(m.MonsterNum, level);
    // Only damage, M_AS and health take the ability factors; defence and the gold, gem and key
    // rewards stay as the rules give them.
    m.M_DAM = R().Get_Data_Int_Float_Multiple(d[0], fd);
    m.M_AS = R().Get_Data_Int_Float_Multiple(d[1], fa);
    m.M_HP = R().Get_Data_Int_Float_Multiple(d[2], fh);
    m.M_DEF = d[3];
    m.M_GOLD = d[4];
    m.M_GEM = d[5];
    m.M_KEY = d[6];
    // Monster number 0 marks an empty slot. It is not looked up in refMonster and takes type 0,
    // which is drawn at plain size without marks.
    int type = 0;
    if (m.MonsterNum != 0) type = tables.refMonster.at(m.MonsterNum).E_TYPE;
    EnemyType[static_cast<std::size_t>(j)] = type;
    applyEnemyMarks(j, type);
  }
  // Has to follow the loop above, where applyEnemyMarks may just have switched these marks on. The
  // scale and EnemyAttackALL it set stay in force.
  if (prefs().getInt("Q_GLOW") == 1)
    for (int j = 0; j < 5; ++j) {
      show(ENEMYOB_BossEF[static_cast<std::size_t>(j)], false);
      show(ENEMYOB_AllAttackEF[static_cast<std::size_t>(j)], false);
      show(ENEMYOB_BossEF_AllAttack[static_cast<std::size_t>(j)], false);
    }
  ChestIn();
  ChestOut();
  Change_Bg();
}

// Turns a monster's type into its size, its mark and its reach: 2 is a boss, 3 attacks the whole
// party, 4 does both, 0 and 1 are plain. For another type it returns early, and the slot keeps the
// look and reach it had before.
void Game_Script::applyEnemyMarks(int j, int type) {
  const auto s = static_cast<std::size_t>(j);
  float k;
  bool boss = false, area = false, bossArea = false, all;
  switch (type) {
    case 0:
    case 1:
      k = 1;
      all = false;
      break;
    case 2:
      k = 1.25f;
      boss = true;
      all = false;
      break;
    case 3:
      k = 1.1f;
      area = true;
      all = true;
      break;
    case 4:
      k = 1.25f;
      bossArea = true;
      all = true;
      break;
    default: return;
  }
  // The negative x mirrors the picture; its size is still k.
  if (ENEMYOB_Scale[s]) ENEMYOB_Scale[s]->scale = {-k, k};
  show(ENEMYOB_BossEF[s], boss);
  show(ENEMYOB_AllAttackEF[s], area);
  show(ENEMYOB_BossEF_AllAttack[s], bossArea);
  if (auto* m = Enemy(j)) {
    m->EnemyAttackALL = all;
    // Bars ride above the head, which the type's scale (and a boss's larger picture) raises.
    const float body = (type == 2 || type == 4 ? 160.0f : 130.0f) / 128.0f * k;
    // Measured against a plain monster, so types 0 and 1 give 0 and the bars sit at their base
    // heights. For type 2, 160 / 128 * 1.25 is 1.5625; less 130 / 128, about 1.016, each bar rises
    // by about 0.547.
    const float lift = body - 130.0f / 128.0f;
    if (m->Bar_Hp) m->Bar_Hp->position.y = 1.16f + lift;
    if (m->Bar_AS) m->Bar_AS->position.y = 1.07f + lift;
    if (m->Bar_Lv) m->Bar_Lv->position.y = 1.31f + lift;
  }
}

void Game_Script::MonsterDataSend() {
  // Leaves the group switched on even if something had hidden it, and only then resets each slot.
  if (EnemyOb_All) {
    EnemyOb_All->setActive(false);
    EnemyOb_All->setActive(true);
  }
  for (int j = 0; j < 5; ++j)
    if (auto* m = Enemy(j)) m->RESETMON();
}

void Game_Script::PlayerDataSend() {
  if (PlayerOb_All) {
    PlayerOb_All->setActive(false);
    PlayerOb_All->setActive(true);
  }
  for (int h = 0; h < 5; ++h)
    if (auto* m = Hero(h)) m->RESETPLAYER();
}

// Number 0 means a vacant slot on either side. Run it after SetEnemyData, which sets the monsters'
// numbers.
void Game_Script::DataGet() {
  for (int j = 0; j < 5; ++j) {
    if (Player_Data[static_cast<std::size_t>(j)].MonsterNum == 0)
      if (auto* m = Hero(j)) m->EMPTY();
    if (Enemy_Data[static_cast<std::size_t>(j)].MonsterNum == 0)
      if (auto* m = Enemy(j)) m->EMPTY();
  }
}

void Game_Script::resetgauge() {
  for (int h = 0; h < 5; ++h)
    if (auto* m = Hero(h)) m->RESETGAUGE();
}

// Copies the live block into the record, saves it, then runs the after-save steps. A change to
// gold or another live amount must be made in the live block: one written straight to the record
// is overwritten here.
void Game_Script::PLAYDATASAVE() {
  GameData& g = rec();
  g.gold = GOLD;
  g.gem = GEM;
  g.key = KEY;
  g.bone = BONE;
  g.PotionHave = POTION;
  g.Honer = HONER;
  g.SoulStone = SoulStone;
  g.ClearStage = NowWave;
  // Play time is saved in whole seconds: 61.9 goes out as 61, while the live field keeps its
  // fraction.
  g.MAX_TIME = rules::ftrunc(TIME_STREAM);
  g.MAX_CLEARNUMB = Q_DUNGEON_CLEAR;
  g.MAX_KILLMONSTER = Q_KILLMONSTER;
  g.MAX_VIEWVIDEO = Q_VIEWVIDEO;
  // Without a DataStreamManager the buff and raid times already in the record stay as they are.
  // The buff list is only ever widened here, so entries past the live ones are kept.
  if (auto* t = DataStreamManager::instance) {
    if (g.BuffTime.size() < t->TimeBuff.size()) g.BuffTime.resize(t->TimeBuff.size());
    for (std::size_t i = 0; i < t->TimeBuff.size(); ++i) g.BuffTime[i] = t->TimeBuff[i];
  }
  g.RaidTicket = RAIDTICKET;
  if (auto* t = DataStreamManager::instance) g.RaidTime = t->Time_raid_T;
  for (int i = 0; i < 30; ++i) setElement(g.Material_Armor, i, Material_Armor[static_cast<std::size_t>(i)]);
  // The best wave only rises: after a fall from wave 120 to 90 it stays 120.
  if (NowWave >= g.MAX_DUNGEON) g.MAX_DUNGEON = NowWave;
  DataManager::Instance().SaveData();
  // Run after SaveData returns, so these steps find the live values already in the record.
  AfterSaveList::Current().Run();
  GetArtipactData();
}

void Game_Script::Shake_Cam(int kind) { fx::CameraShake(ANI_CAM_SHAKE, kind); }

// Each frame -----------------------------------------------------------------------------------------------

void Game_Script::update(float dt) {
  // Handled before SetUI_POPUP, so a popup the back key opens or closes changes on screen in the
  // same frame.
  if (engine().input().backPressed) BackKey();
  TargettingAttack();
  CheckTargettingUI();
  Update_StreamSkill(dt);
  SetUI_POPUP();
  // Neither Popup_State nor Game_State is checked, so whatever dt arrives counts as play time.
  TIME_STREAM += dt;
}

// Looks the component up on first use and remembers it. A null result is tried again on the next
// call, but once one is found, putting another object in PLAYEROB has no effect here.
MonsterScript* Game_Script::Hero(int slot) const {
  if (slot < 0 || slot > 4) return nullptr;
  if (!heroes_[static_cast<std::size_t>(slot)] && PLAYEROB[static_cast<std::size_t>(slot)])
    heroes_[static_cast<std::size_t>(slot)] = PLAYEROB[static_cast<std::size_t>(slot)]->get<MonsterScript>();
  return heroes_[static_cast<std::size_t>(slot)];
}

MonsterScript* Game_Script::Enemy(int slot) const {
  if (slot < 0 || slot > 4) return nullptr;
  if (!enemies_[static_cast<std::size_t>(slot)] && ENEMYOB[static_cast<std::size_t>(slot)])
    enemies_[static_cast<std::size_t>(slot)] = ENEMYOB[static_cast<std::size_t>(slot)]->get<MonsterScript>();
  return enemies_[static_cast<std::size_t>(slot)];
}

Combatant* Game_Script::HeroFighter(int slot) const { return Hero(slot); }
Combatant* Game_Script::EnemyFighter(int slot) const { return Enemy(slot); }
// The stage battle's ability table is the hero-plus component's.
bool Game_Script::Has(fx::Special s) const { return Plus_Script::Has(s); }
int Game_Script::Value(fx::Special s) const { return Plus_Script::Value(s); }
bool Game_Script::Roll(fx::Special s) { return Plus_Script::Roll(s); }

// Without a menu the answer is no, so topause and the exit question still work.
bool Game_Script::OverlayOpen() const {
  const Battle_Menu* m = menu();
  return m && m->OverlayState() != menu_overlay::None;
}

std::span<const ff::OpEntry> Game_Script::ops() const {
  // Static, because the returned span must outlive the call. Methods that take a number are listed
  // through their private op_ wrappers.
  static constexpr ff::OpEntry table[] = {
      ff::op<&Game_Script::op_toskill>("toskill"),
      ff::op<&Game_Script::op_Upgrade_Hero>("Upgrade_Hero"),
      ff::op<&Game_Script::op_Upgrade_Hero_all>("Upgrade_Hero_all"),
      ff::op<&Game_Script::op_Recovery_Hero>("Recovery_Hero"),
      ff::op<&Game_Script::op_Shake_Cam>("Shake_Cam"),
      ff::op<&Game_Script::torestart>("torestart"),
      ff::op<&Game_Script::tolv1>("tolv1"),
      ff::op<&Game_Script::toreset>("toreset"),
      ff::op<&Game_Script::recoveryend>("recoveryend"),
      ff::op<&Game_Script::topause>("topause"),
      ff::op<&Game_Script::tolang>("tolang"),
      ff::op<&Game_Script::tosave_popup>("tosave_popup"),
      ff::op<&Game_Script::toload_popup>("toload_popup"),
      ff::op<&Game_Script::toinfor>("toinfor"),
      ff::op<&Game_Script::toinfor_data>("toinfor_data"),
      ff::op<&Game_Script::toexit_inven>("toexit_inven"),
      ff::op<&Game_Script::toexit_game>("toexit_game"),
      ff::op<&Game_Script::toreset_inven>("toreset_inven"),
      ff::op<&Game_Script::tox>("tox"),
      ff::op<&Game_Script::tox_recovery>("tox_recovery"),
      ff::op<&Game_Script::btn_tox_rec>("btn_tox_rec"),
      ff::op<&Game_Script::Dps_Rank>("Dps_Rank"),
      ff::op<&Game_Script::NextWave>("NextWave"),
      ff::op<&Game_Script::torebirth>("torebirth"),
      ff::op<&Game_Script::rebirth>("rebirth"),
      ff::op<&Game_Script::rebirth2x>("rebirth2x"),
      ff::op<&Game_Script::rebirth_orbitads_view>("rebirth_orbitads_view"),
  };
  return table;
}
