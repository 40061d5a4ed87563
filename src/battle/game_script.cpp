#include "battle/game_script.hpp"

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/monster_script.hpp"
#include "battle/pickups.hpp"
#include "battle/plus_script.hpp"
#include "battle/skill_script.hpp"
#include "battle/uief_w_script.hpp"
#include "platform/debug_log.hpp"
#include "flow/music.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "screens/game_script_ui.hpp"
#include "tables/data_table_manager.hpp"

namespace {

GameData& rec() { return DataManager::Instance().gameData; }
DataBaseScript* R() { return DataBaseScript::instance; }
ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }
int draw5() { return ff::Engine::current().random().range(0, 5); }

void show(ff::Object* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

std::string passiveName(int hero, int slot) {
  return R() ? R()->GetData_Speacial_Name(hero, slot) : std::string();
}

void passiveBanner(int style, int hero, int slot) {
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->Make_Text_Passive(style, hero, passiveName(hero, slot));
}

Game_Script_UI* menu() { return Game_Script_UI::instance; }

void setElement(std::vector<std::int32_t>& v, int i, std::int32_t value) {
  if (i < 0) return;
  if (static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 1);
  v[static_cast<std::size_t>(i)] = value;
}

}  // namespace

Game_Script::Game_Script() = default;

void Game_Script::awake() {
  instance = this;
  FeedbackBattle::NowWave = &NowWave;
  Bool_GameOver = false;
  prefs().setInt("MODE", 0);
  prefs().setInt("bgm", 1);
  if (BGM_MANAGER::instance) BGM_MANAGER::instance->SetBgm();
  DataStreamManager::RefreshBuffPanel = [] {};
  DataStreamManager::GrantBattleRaidTicket = [this] {
    RAIDTICKET += 1;
    PLAYDATASAVE();
  };
  DataStreamManager::RaidTicketCap = [] { return R() ? R()->Max_Raid_Ticekt() : 0; };
  DataBaseScript::BattleBones = [this] { return BONE; };
}

void Game_Script::onDestroy() {
  if (instance != this) return;
  instance = nullptr;
  if (FeedbackBattle::NowWave == &NowWave) FeedbackBattle::NowWave = nullptr;
  DataStreamManager::RefreshBuffPanel = nullptr;
  DataStreamManager::GrantBattleRaidTicket = nullptr;
  DataStreamManager::RaidTicketCap = nullptr;
  DataBaseScript::BattleBones = nullptr;
}

void Game_Script::start() {
  // The record is read here rather than as the scene loads: in the first scene the manager
  // loads it when it starts, just before this.
  NowWave = rec().ClearStage == 0 ? 1 : rec().ClearStage;
  if (Plus_Script::instance) Plus_Script::instance->Set_SP_Value();
  ReadAutoSkill();
  StartUserData();
  GetArtipactData();
  Game_State = 0;
  Popup_State = 0;
  Targetting = false;
  TargettingNum = 0;
  RecHeroNum = 0;
  SetEnemyData();
  MonsterDataSend();
  DataGet();
  DataGetSkill();
  SetSkillText();
  for (auto& s : Skill_Time_Stream) s = 0;
  fx::Banner(2);
  fx::SetBgm();
  if (TestMode) buildTestButtons();
}

void Game_Script::buildTestButtons() {
  auto add = [this](const char* caption, float x, std::function<void()> onClick) {
    auto& b = engine().createUI(std::string("Test_") + caption, engine().find("UI Root"));
    b.position = {x + 50, 50};
    b.add<ff::Panel>(ff::Vec2{100, 100}, ff::Color::rgb(0x5a2a2a, 220), 5000);
    b.add<ff::Label>(caption, 20).depth = 5001;
    b.add<ff::Collider>(ff::Vec2{100, 100}, 5000);
    b.add<ff::Button>().onClick = std::move(onClick);
  };
  add("restart", 0, [this] { engine().loadScene("Loading"); });
  add("NextWave", 100, [this] { NextWave(); });
}

void Game_Script::ReadAutoSkill() {
  for (int h = 0; h < 5; ++h) {
    const std::string key = R() ? R()->String_Auto_Skill[static_cast<std::size_t>(h)] : "SKILL_AUTO_" + std::to_string(h);
    autoSkill_[h] = prefs().getInt(key) == 1;
  }
}

void Game_Script::StartUserData() {
  const GameData& g = rec();
  GOLD = g.gold;
  GEM = g.gem;
  KEY = g.key;
  BONE = g.bone;
  POTION = g.PotionHave;
  HONER = g.Honer;
  SoulStone = g.SoulStone;
  TIME_STREAM = static_cast<float>(g.MAX_TIME);
  Q_DUNGEON_CLEAR = g.MAX_CLEARNUMB;
  Q_KILLMONSTER = g.MAX_KILLMONSTER;
  Q_VIEWVIDEO = g.MAX_VIEWVIDEO;
  for (int i = 0; i < 30; ++i) Material_Armor[static_cast<std::size_t>(i)] = rules::at(g.Material_Armor, i);
  RAIDTICKET = g.RaidTicket;
  SetHeroData();
  // At scene start the menu, which starts after the battle, draws itself from this block.
  if (auto* m = menu(); m && m->started()) {
    m->SetUI_RecoveryVideo();
    m->CheckHeroData();
  }
}

void Game_Script::GetArtipactData() {
  if (!R()) return;
  const auto b = R()->GetAdded_Data();
  int* out[13] = {&Addkey, &AddDam, &AddHp, &AddAS, &AddCT, &AddSDAM, &GetGoldPlus, &GetBonePlus, &ReduceUP,
                  &Persent_Critical, &Damage_Critical, &Persent_Critical_magic, &Damage_Critical_magic};
  for (int i = 0; i < 13; ++i) *out[i] = b[static_cast<std::size_t>(i)];
}

namespace {
void loadHeroRecord(Game_Script::MonsterClass& m, int h) {
  const int L = rules::at(rec().HeroLv, h);
  m.M_Lv = L;
  if (!R()) return;
  const auto d = R()->GetHeroData(h, L);
  m.M_DAM = d[0];
  m.M_AS = d[1];
  m.M_HP = d[2];
  m.M_DEF = d[3];
  m.Price_Upgrade = R()->GetPriceUpgradeHero(L);
}
}  // namespace

void Game_Script::SetHeroData() {
  for (int h = 0; h < 5; ++h) {
    loadHeroRecord(Player_Data[static_cast<std::size_t>(h)], h);
    if (auto* m = Hero(h); m && m->started()) m->GetData();
  }
}

void Game_Script::SetHeroData_One(int h) {
  if (h < 0 || h > 4) return;
  loadHeroRecord(Player_Data[static_cast<std::size_t>(h)], h);
  if (auto* m = Hero(h)) m->GetData_NotReset();
}

void Game_Script::SetHeroData_NotReset() {
  for (int h = 0; h < 5; ++h) SetHeroData_One(h);
}

void Game_Script::SetEnemyData() {
  auto* tables = DataTableManager::instance;
  if (!tables || !R()) return;
  stage_csv = NowWave % 100 == 0 ? 100 : NowWave % 100;
  const RefLevel& row = tables->refLevel.at(stage_csv);

  float fa = 1, fh = 1, fd = 1;
  if (Plus_Script::Has(8)) {
    fa = static_cast<float>(100 - Plus_Script::Value(8)) * 0.01f;
    passiveBanner(3, 2, 0);
  }
  if (Plus_Script::Has(9)) {
    fh = static_cast<float>(100 - Plus_Script::Value(9)) * 0.01f;
    startRoutine(WAIT_SP_2_2());
  }
  if (Plus_Script::Has(10)) {
    fd = static_cast<float>(100 - Plus_Script::Value(10)) * 0.01f;
    startRoutine(WAIT_SP_2_3());
  }

  const int level = rules::add(row.MAP_LV, rules::mul(NowWave / 100, 100));
  MAP_BG_INDEX = row.MAP_GR_IMG;
  MAPLV = row.MAP_LV;
  const auto kinds = row.Monsters();
  for (int j = 0; j < 5; ++j) {
    auto& m = Enemy_Data[static_cast<std::size_t>(j)];
    m.M_Lv = level;
    m.MonsterNum = kinds[static_cast<std::size_t>(j)];
    const auto d = R()->GetMonsterData(m.MonsterNum, level);
    m.M_DAM = R()->Get_Data_Int_Float_Multiple(d[0], fd);
    m.M_AS = R()->Get_Data_Int_Float_Multiple(d[1], fa);
    m.M_HP = R()->Get_Data_Int_Float_Multiple(d[2], fh);
    m.M_DEF = d[3];
    m.M_GOLD = d[4];
    m.M_GEM = d[5];
    m.M_KEY = d[6];
    int type = 0;
    if (m.MonsterNum != 0) type = tables->refMonster.at(m.MonsterNum).E_TYPE;
    EnemyType[static_cast<std::size_t>(j)] = type;
    applyEnemyMarks(j, type);
  }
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

void Game_Script::applyEnemyMarks(int j, int type) {
  const auto s = static_cast<std::size_t>(j);
  float k;
  bool boss = false, area = false, bossArea = false, all;
  switch (type) {
    case 0:
    case 1: k = 1; all = false; break;
    case 2: k = 1.25f; boss = true; all = false; break;
    case 3: k = 1.1f; area = true; all = true; break;
    case 4: k = 1.25f; bossArea = true; all = true; break;
    default: return;
  }
  if (ENEMYOB_Scale[s]) ENEMYOB_Scale[s]->scale = {-k, k};
  show(ENEMYOB_BossEF[s], boss);
  show(ENEMYOB_AllAttackEF[s], area);
  show(ENEMYOB_BossEF_AllAttack[s], bossArea);
  if (auto* m = Enemy(j)) {
    m->EnemyAttackALL = all;
    // Bars ride above the head, which the type's scale (and a boss's larger picture) raises.
    const float body = (type == 2 || type == 4 ? 160.0f : 130.0f) / 128.0f * k;
    const float lift = body - 130.0f / 128.0f;
    if (m->Bar_Hp) m->Bar_Hp->position.y = 1.16f + lift;
    if (m->Bar_AS) m->Bar_AS->position.y = 1.07f + lift;
    if (m->Bar_Lv) m->Bar_Lv->position.y = 1.31f + lift;
  }
}

void Game_Script::MonsterDataSend() {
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

// Wave flow ---------------------------------------------------------------------------------------

void Game_Script::NextWave() {
  Targetting = false;
  CheckClearStage();
  const int n = NowWave + 1;
  if (n % 10 != 0 && Plus_Script::Has(12)) {
    // A skip of two from the wave before a boss wave would jump over it; from there n is
    // the boss wave and no skip is rolled, so a skip can land on a boss but not pass one.
    if (Plus_Script::Roll(12)) {
      NowWave += 2;
      passiveBanner(2, 3, 0);
    } else {
      NowWave += 1;
    }
  } else {
    NowWave = n;
  }
  EnterWave();
}

void Game_Script::NextWave_Boss_Backup() {
  Targetting = false;
  CheckClearStage();
  NowWave += 1;
  EnterWave();
}

// The wave NowWave now names begins: a new stage revives the party, a boss wave is announced.
void Game_Script::EnterWave() {
  if (NowWave % 10 == 1) {
    PlayerDataSend();
    fx::Banner(2);
  }
  if (NowWave % 10 == 0) fx::Banner(3);
  SetEnemyData();
  MonsterDataSend();
  DataGet();
  resetgauge();
  ReadAutoSkill();
  Game_State = 0;
  Q_DUNGEON_CLEAR += 1;
  PLAYDATASAVE();
  fx::SetBgm();
}

void Game_Script::NextWave_Over() {
  Targetting = false;
  CheckClearStage();
  NowWave += 1;
  PLAYDATASAVE();
  engine().loadScene("Loading");
}

void Game_Script::NextWave_Boss() { NextWave_Over(); }

void Game_Script::CheckClearStage() {
  int tier = 0;
  if (NowWave >= 1000) tier = 7;
  else if (NowWave >= 500) tier = 6;
  else if (NowWave >= 250) tier = 5;
  else if (NowWave >= 200) tier = 4;
  else if (NowWave >= 150) tier = 3;
  else if (NowWave >= 100) tier = 2;
  else if (NowWave >= 50) tier = 1;
  if (tier > 0) AchievementTier = tier;
}

ff::Routine Game_Script::WaitNextWave() {
  ++WavesCleared;
  if (NowWave % 10 == 0) {
    fx::Banner(0);
    fx::BattleSfx(10);
    fx::OffBgm();
    co_await ff::wait(4);
  }
  if (auto* m = menu()) m->Check_Lock_Setting();
  co_await ff::wait(0.5);
  if (BlackAni) BlackAni->setTrigger("FADE1");
  co_await ff::wait(0.5);
  if (BlackAni) BlackAni->setTrigger("FADE2");
  co_await ff::wait(0.5);
  show(OB_MAP, false);
  if (NowWave % 10 != 0) NextWave();
  else NextWave_Boss_Backup();
  show(OB_MAP, true);
}

void Game_Script::Cal_StageAndReset() { startRoutine(Wait_Over_Stage()); }

// A wiped party watches its own defeat: the menu steps aside until the reload brings it back.
void Game_Script::All_Deactive_UI() {
  Bool_GameOver = true;
  if (auto* ui = Game_Script_UI::instance)
    if (ui->UI_ALL_ACTIVE) ui->UI_ALL_ACTIVE->setActive(false);
}

ff::Routine Game_Script::Wait_Over_Stage() {
  All_Deactive_UI();
  fx::Effect(5, {0.0f, 2.0f});
  fx::Banner(1);
  fx::BattleSfx(11);
  fx::OffBgm();
  co_await ff::wait(5);
  NowWave -= NowWave % 10 == 0 ? 10 : NowWave % 10;
  DebugLine("GOSTAGE  = " + std::to_string(NowWave));
  NextWave_Over();
}

void Game_Script::Change_Bg() { fx::SetMap(MAP_BG_INDEX); }

// Controls -----------------------------------------------------------------------------------------

void Game_Script::torestart() {
  if (Game_State != 0 || Popup_State != 0) return;
  NowWave -= NowWave % 10 == 0 ? 10 : NowWave % 10;
  NextWave();
  PlayerDataSend();
  Game_State = 0;
}

void Game_Script::tolv1() {
  NowWave = 0;
  NextWave();
  PlayerDataSend();
  Game_State = 0;
}

void Game_Script::toreset() {
  tolv1();
  SetHeroData();
  Popup_State = 0;
  show(OB_MAP, false);
  show(OB_MAP, true);
}

void Game_Script::Recovery_Hero(int h) {
  if (UI_State_All != 0 || Bool_GameOver) return;
  Revive_Hero(h);
}

void Game_Script::Revive_Hero(int h) {
  if (SoulStone <= 0) {
    fx::ErrorSound();
    return;
  }
  SoulStone -= 1;
  PLAYDATASAVE();
  if (auto* m = Hero(h)) {
    m->RESETPLAYER();
    fx::Effect(6, m->object().worldPosition());
  }
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->PlaySfx(1);
}

void Game_Script::recoveryend() {
  if (SoulStone > 0) Revive_Hero(RecHeroNum);
  Popup_State = 0;
  if (auto* m = menu()) m->SetUI_RecoveryVideo();
}

void Game_Script::Upgrade_Hero(int h) {
  if (h < 0 || h > 4) return;
  auto& m = Player_Data[static_cast<std::size_t>(h)];
  // Prices past level 20724 wrap to zero or below: such a level is not for sale, or a purchase
  // would pay the player.
  if (m.Price_Upgrade <= 0 || GOLD < m.Price_Upgrade) return;
  GOLD -= m.Price_Upgrade;
  m.M_Lv += 1;
  setElement(rec().HeroLv, h, rules::at(rec().HeroLv, h) + 1);
  PLAYDATASAVE();
  SetHeroData_One(h);
  if (auto* hero = Hero(h)) fx::Effect(0, hero->object().worldPosition());
  fx::Sound(4);
  if (auto* m = menu()) m->CheckHeroData();
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->Make_UIEF_HERO_LVUP(h, 0);
}

void Game_Script::Upgrade_Hero_all(int h) {
  if (h < 0 || h > 4) return;
  auto& m = Player_Data[static_cast<std::size_t>(h)];
  if (m.Price_Upgrade <= 0 || GOLD < m.Price_Upgrade) return;
  const int k = R() ? R()->Get_Upgrade_Multy_Numb(prefs().getInt("UPGRADE_MULTY")) : 1;
  for (int i = 0; i < k; ++i) {
    if (m.Price_Upgrade <= 0) break;  // a wrapped price ends the run of purchases
    if (GOLD < m.Price_Upgrade) continue;
    GOLD -= m.Price_Upgrade;
    m.M_Lv += 1;
    setElement(rec().HeroLv, h, rules::at(rec().HeroLv, h) + 1);
    SetHeroData_One(h);
  }
  PLAYDATASAVE();
  SetHeroData_One(h);
  if (auto* hero = Hero(h)) fx::Effect(0, hero->object().worldPosition());
  fx::Sound(4);
  if (auto* m = menu()) m->CheckHeroData();
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->Make_UIEF_HERO_LVUP(h, 0);
}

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
  g.MAX_TIME = rules::ftrunc(TIME_STREAM);
  g.MAX_CLEARNUMB = Q_DUNGEON_CLEAR;
  g.MAX_KILLMONSTER = Q_KILLMONSTER;
  g.MAX_VIEWVIDEO = Q_VIEWVIDEO;
  if (auto* t = DataStreamManager::instance) {
    if (g.BuffTime.size() < t->TimeBuff.size()) g.BuffTime.resize(t->TimeBuff.size());
    for (std::size_t i = 0; i < t->TimeBuff.size(); ++i) g.BuffTime[i] = t->TimeBuff[i];
  }
  g.RaidTicket = RAIDTICKET;
  if (auto* t = DataStreamManager::instance) g.RaidTime = t->Time_raid_T;
  for (int i = 0; i < 30; ++i) setElement(g.Material_Armor, i, Material_Armor[static_cast<std::size_t>(i)]);
  if (NowWave >= g.MAX_DUNGEON) g.MAX_DUNGEON = NowWave;
  DataManager::Instance().SaveData();
  ++Saves;
  if (auto* m = menu()) {
    m->SetUI_Check_RedOn();
    m->Check_Upgrade_Alpha();
  }
  GetArtipactData();
}

namespace {
void closeHeroPanel() {
  if (auto* m = menu()) m->tox_charinfor();
}
}  // namespace

void Game_Script::topause() {
  if (Popup_State == 0 && UI_State_All == 0) Popup_State = 2;
}
void Game_Script::tolang() {
  closeHeroPanel();
  Popup_State = 4;
}
void Game_Script::tosave_popup() {
  closeHeroPanel();
  Popup_State = 10;
}
void Game_Script::toload_popup() {
  closeHeroPanel();
  Popup_State = 11;
}
void Game_Script::toinfor() {
  closeHeroPanel();
  SetInforData();
  Popup_State = 5;
}
void Game_Script::toinfor_data() {
  if (Popup_State != 0 || UI_State_All != 0) return;
  fx::Sound(0);
  Popup_State = 9;
}
void Game_Script::toexit_inven() {
  if (UI_State_All == 0) Popup_State = 8;
}
void Game_Script::toreset_inven() {
  if (UI_State_All == 0) Popup_State = 7;
}
void Game_Script::tox() { Popup_State = 0; }
void Game_Script::tox_recovery() { Popup_State = 0; }
void Game_Script::btn_tox_rec() {
  fx::Sound(0);
  Popup_State = 0;
}

void Game_Script::SetInforData() {
  const GameData& g = rec();
  const std::string values[6] = {std::to_string(g.MAX_REBIRTH), std::to_string(g.MAX_DUNGEON),
                                 R() ? R()->SecondToTime_3(g.MAX_TIME) : std::to_string(g.MAX_TIME),
                                 std::to_string(g.MAX_KILLMONSTER), std::to_string(g.MAX_CLEARNUMB),
                                 std::to_string(g.MAX_VIEWVIDEO)};
  for (int i = 0; i < 6; ++i)
    if (Label_Infor[static_cast<std::size_t>(i)]) Label_Infor[static_cast<std::size_t>(i)]->setText(values[i]);
}

void Game_Script::SetUI_POPUP() {
  if (Popup_State > 11 || Popup_State == shownPopup_) return;
  shownPopup_ = Popup_State;
  for (int i = 0; i < 12; ++i) show(UI_POPUP[static_cast<std::size_t>(i)], i == Popup_State);
}

void Game_Script::Dps_Rank() {
  if (R()) LastDps = R()->GetDps();
}

// Gains -----------------------------------------------------------------------------------------------

void Game_Script::GetGem_InGame(int n) {
  GEM += n;
  PLAYDATASAVE();
}
void Game_Script::GetGem_InGame_nosave(int n) { GEM += n; }
void Game_Script::GetBone_InGame(int n) {
  BONE += n;
  PLAYDATASAVE();
}
void Game_Script::GetRaid_Ticket(int n) {
  RAIDTICKET += n;
  if (R()) RAIDTICKET = std::min(RAIDTICKET, R()->Max_Raid_Ticekt());
  PLAYDATASAVE();
}
void Game_Script::Get_SoulStone(int n) {
  SoulStone += n;
  if (R()) SoulStone = std::min(SoulStone, R()->Max_Soulstone());
  PLAYDATASAVE();
}
void Game_Script::Death_Enemy_Normal() { ++KillsNormal; }
void Game_Script::Death_Enemy_Boss() { ++KillsBoss; }

void Game_Script::ChestIn() { show(ChestOb, false); }

void Game_Script::ChestOut() {
  const int r = ff::Engine::current().random().range(0, 100);
  const int chance = R() ? R()->Get_Persent_CHEST() : 35;
  if (r >= chance || !ChestOb) {
    show(ChestOb, false);
    return;
  }
  if (rules::at(rec().Sp_2_bool, 3)) passiveBanner(0, 1, 3);
  show(ChestOb, true);
  if (auto* chest = ChestOb->get<Item_Chest>()) {
    chest->Open = false;
    chest->Set_OPEN_UI();
    if (auto* t = DataStreamManager::instance; t && t->BuffBool[9]) chest->OpenThis();
  }
}

// Attacks, targeting, taunt and heal ----------------------------------------------------------------------

void Game_Script::ATTACK_(int value, int type, int side) {
  if (side == 0) CheckAttack_Enemy(value, type);
}

void Game_Script::CheckAttack_Enemy(int value, int type) {
  if (type == 0) {
    int t = 0;
    for (int draws = 0; draws < 1000 && Game_State == 0; ++draws) {
      t = draw5();
      if (Tauntting && HeroAlive(Taunt_Num)) t = Taunt_Num;
      if (HeroAlive(t)) break;
    }
    if (auto* m = Hero(t)) m->HIT(value);
  } else if (type == 1) {
    for (int h = 0; h < 5; ++h)
      if (HeroAlive(h)) Hero(h)->HIT(value);
  }
}

void Game_Script::ATTACK_PLAYER(int value, int type, int hero) { CheckAttack_Player_New(value, type, hero); }

void Game_Script::CheckAttack_Player_New(int value, int type, int hero) {
  hitArray_.assign({value, hero});
  if (type == 0) {
    int t = 0;
    if (Targetting) {
      t = TargettingNum;
      if (!EnemyAlive(t)) Targetting = false;
    } else {
      for (int draws = 0; draws < 1000 && Game_State == 0; ++draws) {
        t = draw5();
        if (EnemyAlive(t)) break;
      }
    }
    if (auto* m = Enemy(t)) m->HIT_NEW(hitArray_);
  } else if (type == 1) {
    for (int j = 0; j < 5; ++j)
      if (auto* m = Enemy(j)) m->HIT_NEW(hitArray_);
  }
}

void Game_Script::CheckAttack_Player(int /*value*/, int type) {
  if (type != 4) return;
  const int s = R() ? R()->GetSkillAbility(3) : 0;
  for (int h = 0; h < 5; ++h)
    if (HeroAlive(h)) {
      auto* m = Hero(h);
      m->HEAL(rules::mul(m->MaxHP, s) / 100);
    }
}

void Game_Script::HealOne(int h, int p) {
  if (!HeroAlive(h)) return;
  auto* m = Hero(h);
  m->HEAL(rules::mul(p, m->MaxHP) / 100);
}

void Game_Script::CheckAllDeath(bool heroSide) {
  if (heroSide) {
    for (int h = 0; h < 5; ++h)
      if (auto* m = Hero(h); m && !m->Death_Bool) return;
    if (Game_State == 9) return;
    Game_State = 9;
    ++Defeats;
    Cal_StageAndReset();
  } else {
    for (int j = 0; j < 5; ++j)
      if (auto* m = Enemy(j); m && !m->Death_Bool) return;
    if (Game_State == 10 || Game_State == 9) return;
    Game_State = 10;
    startRoutine(WaitNextWave());
    if (NowWave % 5 == 0) RankSubmitted.push_back(NowWave);
  }
}

void Game_Script::Taunt_Skill(float seconds, int h) {
  Taunt_Num = h;
  Tauntting = true;
  Taunting_Time_Stream = seconds;
  for (int i = 0; i < 5; ++i) show(PLAYEROB_TAUNTEF[static_cast<std::size_t>(i)], i == h);
}

void Game_Script::TargettingAttack() {
  const ff::Input& in = engine().input();
  if (!in.pressed || in.overUi) return;
  const ff::Vec2 p = engine().camera().refToWorld(in.position);
  ff::Collider* c = engine().hitTest(ff::Layer::World, p);
  if (!c) return;
  ff::Object& o = c->object();
  if (o.tag == "Enemy") {
    auto* m = o.get<MonsterScript>();
    if (!m) return;
    if (Targetting && TargettingNum == m->Num) {
      Targetting = false;
    } else if (m->Death_Bool) {
      return;
    } else {
      Targetting = true;
      TargettingNum = m->Num;
    }
    fx::Sound(0);
  } else if (o.tag == "Player" && Popup_State == 0) {
    auto* m = o.get<MonsterScript>();
    if (!m) return;
    if (m->Death_Bool) Recovery_Hero(m->Num);
    else toskill_mini(m->Num);
  } else if (o.tag == "CHEST" && Popup_State == 0) {
    o.send("OpenThis");
  }
}

void Game_Script::CheckTargettingUI() {
  for (int j = 0; j < 5; ++j) show(Sprite_Select[static_cast<std::size_t>(j)], Targetting && TargettingNum == j);
}

// Skills ---------------------------------------------------------------------------------------------------

void Game_Script::DataGetSkill() {
  if (R())
    for (int h = 0; h < 5; ++h) {
      Skill_Time[static_cast<std::size_t>(h)] = R()->GetSkill_Time(h);
      Skill_Spdup_Time_Stream[static_cast<std::size_t>(h)] = R()->Get_Total_Player_Coldtime_float_by_Skill(h, true);
    }
  SetSkillText();
}

void Game_Script::SetSkillText() {
  auto* t = DataTableManager::instance;
  if (!t || !R()) return;
  auto L = [t](int n) { return t->GetLanguageData(n); };
  auto A = [](int n) { return std::to_string(R()->GetSkillAbility(n)); };
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    if (Label_Skill_Name[s]) Label_Skill_Name[s]->setText(t->GetLanguageData_Data(81 + h));
    if (Label_Skill_Coldtime[s])
      Label_Skill_Coldtime[s]->setText(L(198) + " : " + std::to_string(rules::ftrunc(Skill_Time[s])) + L(247));
    if (Label_Skill_Spd_Up[s])
      Label_Skill_Spd_Up[s]->setText(L(376) + " : +" + std::to_string(rules::ftrunc(Skill_Spdup_Time_Stream[s] * 100 - 100)) + "%");
  }
  const std::string ability[5] = {
      "[99ff00]" + A(0) + "%[-] " + L(52),
      "[99ff00]" + A(1) + "%[-] " + L(52) + " X3",
      "[99ff00]" + A(2) + "%[-] " + L(52) + " (" + L(217) + ")",
      L(197) + " [99ff00]" + A(3) + "%[-] (" + L(218) + ")",
      "[99ff00]" + std::to_string(R()->GetSkillAbility_Heal(4)) + "%[-] " + L(197) + " / [99ff00]" + A(4) + "[-]" +
          L(247) + " " + L(246) + " (" + L(217) + ")"};
  for (int h = 0; h < 5; ++h)
    if (Label_Skill_Ability[static_cast<std::size_t>(h)]) Label_Skill_Ability[static_cast<std::size_t>(h)]->setText(ability[h]);
}

void Game_Script::Update_StreamSkill(float dt) {
  if (Game_State != 0) return;
  auto* t = DataStreamManager::instance;
  Buff_Skill_Charge = t && t->BuffBool[2] ? 2.0f : 1.0f;
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    float& v = Skill_Time_Stream[s];
    v += dt * Buff_Skill_Charge * Skill_Spdup_Time_Stream[s];
    if (v > Skill_Time[s]) v = Skill_Time[s];
    const float ratio = Skill_Time[s] > 0 ? v / Skill_Time[s] : 1.0f;
    if (Slider_Skill[s]) Slider_Skill[s]->value = ratio;
    const bool full = v >= Skill_Time[s];
    if (full) {
      if (Sprite_Skill_Button[s]) Sprite_Skill_Button[s]->alpha = 1;
      if (Label_Skill_Time[s] && !Label_Skill_Time[s]->text.empty()) Label_Skill_Time[s]->text.clear();
      show(Skill_Ef[s], true);
      for (int h = 0; h < 5; ++h)
        if (autoSkill_[h]) toskill_mini(h);
    } else {
      if (Sprite_Skill_Button[s]) Sprite_Skill_Button[s]->alpha = 0.35f;
      const int left = rules::ftrunc(Skill_Time[s] - v);
      if (Label_Skill_Time[s] && shownTime_[s] != left) {
        shownTime_[s] = left;
        Label_Skill_Time[s]->setText(std::to_string(left));
      }
      show(Skill_Ef[s], false);
    }
  }
  SetSkillBar();
  if (Tauntting) {
    Taunting_Time_Stream -= dt;
    if (Taunting_Time_Stream < 0) {
      Taunting_Time_Stream = 0;
      Tauntting = false;
      for (auto* o : PLAYEROB_TAUNTEF) show(o, false);
    } else if (!HeroAlive(Taunt_Num)) {
      show(PLAYEROB_TAUNTEF[static_cast<std::size_t>(Taunt_Num)], false);
    }
  }
}

void Game_Script::SetSkillBar() {
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    Skill_Value_Bar[s] = Skill_Time[s] > 0 ? Skill_Time_Stream[s] / Skill_Time[s] : 1.0f;
    if (Skill_Bar[s] && !skillBars_[s]) skillBars_[s] = Skill_Bar[s]->get<ff::ProgressBar>();
    if (skillBars_[s]) skillBars_[s]->value = Skill_Value_Bar[s];
  }
}

bool Game_Script::mayCast(int h) const {
  if (h < 0 || h > 4) return false;
  const auto s = static_cast<std::size_t>(h);
  return Skill_Time_Stream[s] >= Skill_Time[s] && Game_State == 0 && UI_State_All == 0 && HeroAlive(h);
}

void Game_Script::toskill(int h) {
  if (!mayCast(h)) return;
  fx::BattleSfx(0);
  startRoutine(WaitAttack_Skill(h));
  Skill_Time_Stream[static_cast<std::size_t>(h)] = 0;
  if (auto* b = Skill_Button[static_cast<std::size_t>(h)]) (void)b;
  if (auto* m = Hero(h)) fx::Effect(4, m->Center());
}

void Game_Script::toskill_mini(int h) {
  if (!mayCast(h)) return;
  fx::BattleSfx(0);
  startRoutine(WaitAttack_Skill(h));
  Skill_Time_Stream[static_cast<std::size_t>(h)] = 0;
  if (auto* m = Hero(h)) fx::SkillPing(h, m->Center());
  if (h == 0 && Plus_Script::Has(1) && Plus_Script::Roll(1)) startRoutine(WaitResetSkillColdtime_1(0));
  if (h == 1 && Plus_Script::Has(4) && Plus_Script::Roll(4)) startRoutine(WaitResetSkill_sp_1_0(1));
}

void Game_Script::Skill_No_Cost(int h) {
  if (h < 0 || h > 4) return;
  fx::BattleSfx(0);
  startRoutine(WaitAttack_Skill(h));
  if (auto* m = Hero(h)) fx::SkillPing(h, m->Center());
}

void Game_Script::Skill_Coldtime_Down(int h, float t) {
  if (h >= 0 && h < 5) Skill_Time_Stream[static_cast<std::size_t>(h)] += t;
}

ff::Object* Game_Script::spawnSkill(int h) {
  auto* m = Hero(h);
  const ff::Template& tmpl = Skill_Templates[static_cast<std::size_t>(h)];
  if (!tmpl) return nullptr;
  return &engine().instantiate(tmpl, m ? m->Center() : ff::Vec2{}, engine().find("Field"), "Skill_" + std::to_string(h));
}

ff::Routine Game_Script::WaitAttack_Skill(int h) {
  co_await ff::wait(0.5);
  if (Game_State == 10) {
    if (h == 3) {
      if (auto* m = Hero(3); m && m->Mon_Ani) m->Mon_Ani->setTrigger("ATTACK");
      if (auto* o = spawnSkill(3)) o->send("USESKILL", 3);
    }
    co_return;
  }
  if (Game_State != 0) co_return;
  if (auto* m = Hero(h); m && m->Mon_Ani) m->Mon_Ani->setTrigger("ATTACK");
  ff::Object* o = spawnSkill(h);
  if (!o) co_return;
  o->send("USESKILL", h);
  ++SkillsFired;
  const auto* skill = o->get<Skill_Script>();
  const int repeats = skill ? skill->ADDED_NUMB : 0;
  for (int i = 0; i < repeats; ++i) {
    co_await ff::wait(0.05);
    if (auto* again = spawnSkill(h)) again->send("USESKILL", h);
  }
}

ff::Routine Game_Script::WaitResetSkillColdtime_1(int h) {
  co_await ff::wait(0.5);
  passiveBanner(1, 0, 1);
  Skill_Time_Stream[static_cast<std::size_t>(h)] = Skill_Time[static_cast<std::size_t>(h)];
}

ff::Routine Game_Script::WaitResetSkill_sp_1_0(int h) {
  co_await ff::wait(0.5);
  passiveBanner(2, 1, 0);
  Skill_No_Cost(h);
}

ff::Routine Game_Script::WAIT_SP_2_2() {
  co_await ff::wait(0.5);
  passiveBanner(3, 2, 1);
}

ff::Routine Game_Script::WAIT_SP_2_3() {
  co_await ff::wait(1);
  passiveBanner(3, 2, 2);
}

void Game_Script::Shake_Cam(int kind) {
  static const char* triggers[3] = {"CAM_0", "CAM_1", "CAM_2"};
  if (kind < 0 || kind > 2 || !ANI_CAM_SHAKE) return;
  ANI_CAM_SHAKE->setTrigger(triggers[kind]);
}

// Each frame -----------------------------------------------------------------------------------------------

void Game_Script::update(float dt) {
  if (engine().input().backPressed) {
    if (UI_State_All == 0) {
      switch (Popup_State) {
        case 0: Popup_State = 8; break;
        case 1: case 2: case 4: case 5: case 7: case 8: case 9: Popup_State = 0; break;
        default: break;
      }
    } else if (UI_State_All >= 1 && UI_State_All <= 3) {
      closeHeroPanel();
    }
  }
  TargettingAttack();
  CheckTargettingUI();
  Update_StreamSkill(dt);
  SetUI_POPUP();
  TIME_STREAM += dt;
}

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

bool Game_Script::HeroAlive(int slot) const {
  auto* m = Hero(slot);
  return m && !m->Death_Bool;
}

bool Game_Script::EnemyAlive(int slot) const {
  auto* m = Enemy(slot);
  return m && !m->Death_Bool;
}

std::span<const ff::OpEntry> Game_Script::ops() const {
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
      ff::op<&Game_Script::toreset_inven>("toreset_inven"),
      ff::op<&Game_Script::tox>("tox"),
      ff::op<&Game_Script::tox_recovery>("tox_recovery"),
      ff::op<&Game_Script::btn_tox_rec>("btn_tox_rec"),
      ff::op<&Game_Script::Dps_Rank>("Dps_Rank"),
      ff::op<&Game_Script::NextWave>("NextWave"),
  };
  return table;
}
