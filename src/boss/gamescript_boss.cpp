/*
 * Runs one boss-mode fight, from the scene's start to its saved result. At the start it copies the
 * record's potions and soul stones and the chosen dungeon's row into the fight's own fields, works
 * out both sides' figures and plays an intro. Game_State then decides what input and skills may do
 * and which panel shows, so a change of state is followed by SetUI. Once one side has fallen,
 * CheckAllDeath starts the fail or the clear routine, and these write the fight's counters back
 * and lift the mark of a fight under way. The rules component and the reference tables must exist
 * before awake.
 */
#include "boss/gamescript_boss.hpp"

#include <algorithm>
#include <stdexcept>

#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/fx_calls.hpp"
#include "battle/reward_offers.hpp"
#include "battle/uief_w_script.hpp"
#include "boss/monster_script_bossmode.hpp"
#include "flow/sound_bank.hpp"
#include "platform/game_services.hpp"
#include "record/data_manager.hpp"
#include "record/record_limits.hpp"
#include "rules/arith.hpp"
#include "rules/contrast.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace {

ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }
// A null label is skipped, so a scene may leave labels out, and text that is already shown is not
// set again.
void setText(ff::Label* l, const std::string& text) {
  if (l && l->text != text) l->setText(text);
}
// Adds to slot i, growing the list when it is too short: with 2 entries and i = 4 it becomes 5
// long, slots 2 and 3 hold 0, and slot 4 starts from 0 before the amount is added. A negative
// index adds nothing.
void addTo(std::vector<std::int32_t>& v, int i, std::int32_t amount) {
  if (i < 0) return;
  if (static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 1);
  v[static_cast<std::size_t>(i)] = rules::add(v[static_cast<std::size_t>(i)], amount);
}
// "+" before an amount.
std::string signed_(std::string amount) { return amount.insert(0, 1, '+'); }
// Without the tables this gives an empty string, so titles built from it lose a piece instead of
// failing.
std::string L(int n) {
  return DataTableManager::instance ? DataTableManager::instance->GetLanguageData(n) : std::string();
}

// Leaderboards of boss mode: the party damage, and the highest clear of each dungeon type.
constexpr int kBoardDps = 9;
// Types 0 to 4 use boards 3 to 7, so type 2 reports to board 5; any other type gives 0.
int clearBoard(int type) { return type >= 0 && type <= 4 ? 3 + type : 0; }

// Play speeds of "PLAY_SPD" 0, 1, 2 with their button looks; other values change nothing.
struct Speed {
  float factor;
  const char* picture;
  const char* caption;
};
constexpr Speed kSpeeds[3] = {
    {1.0f, "Btn_Gray_Off", "1x"}, {1.5f, "Btn_Green_On", "1.5x"}, {2.0f, "Btn_Blue_On", "2.0x"}};
// Camera zooms of "WideCam" 0..3 (view half-height, camera height, button look).
struct Zoom {
  float halfHeight, y;
  const char* picture;
  const char* caption;
};
constexpr Zoom kZooms[4] = {{2.2f, -1.15f, "Btn_Gray_Off", "1"},
                            {2.6f, -1.35f, "Btn_Green_On", "2"},
                            {3.0f, -1.5f, "Btn_Blue_On", "3"},
                            {3.5f, -2.0f, "Btn_Blue_On", "4"}};
// The table's units scaled once to the field's: the widest zoom is the half-height 5 seen from
// the field's origin; the others keep the table's ratios and heights.
constexpr float kZoomScale = 5.0f / kZooms[3].halfHeight;
// The scale is 5 / 3.5, about 1.43, so zoom 0 shows a half-height of about 3.14 and zoom 3 shows
// 5.
float ViewHalfHeight(const Zoom& z) { return kZoomScale * z.halfHeight; }
// Heights are measured from the widest zoom's, which therefore lands at 0; zoom 0 gives 1.43 *
// (-1.15 + 2.0), about 1.21.
float ViewY(const Zoom& z) { return kZoomScale * (z.y - kZooms[3].y); }

}  // namespace

// The purse ------------------------------------------------------------------------------------

// Boss mode's block is the fight's potions and soul stones; everything else stays in the record.
namespace {
constexpr PurseTable<Gamescript_Boss> kBossBlock{{}, {&Gamescript_Boss::POTION, &Gamescript_Boss::SoulStone}};
}  // namespace

// The result is a reference, so a caller changes the amount in place; that alone stores nothing,
// and Save has to follow.
double& Gamescript_Boss::BossPurse::Amount(Coin c) { return kBossBlock.Of(g_, c); }
int& Gamescript_Boss::BossPurse::Amount(Count c) { return kBossBlock.Of(g_, c); }

// A negative index is answered here with 0 and never reaches the lookup.
int Gamescript_Boss::BossPurse::Material(int i) const { return i < 0 ? 0 : rules::at(rec().Material_Armor, i); }

// Sets the amount outright, so a caller that wants to add must read Material first. A negative
// index is ignored, and a short list grows with zeros up to i.
void Gamescript_Boss::BossPurse::SetMaterial(int i, int amount) {
  if (i < 0) return;
  auto& v = rec().Material_Armor;
  if (static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 1);
  v[static_cast<std::size_t>(i)] = amount;
}

// The fight's own counters reach the record only through the clear, the fail and the saving
// exit; a save in between stores the record as it is.
void Gamescript_Boss::BossPurse::Save() {
  // The record is stored before the listeners run, so what they work out again, such as the
  // dungeon tab's ticket cap, follows the saved state.
  DataManager::Instance().SaveData();
  AfterSaveList::Current().Run();
}

// Scene start ------------------------------------------------------------------------------------

void Gamescript_Boss::awake() {
  // Both checks stop the scene here with a clear message, because the setup later uses the tables
  // without testing for null.
  if (!DataBaseScript::instance)
    throw std::logic_error("the boss fight needs a rules component (DataBaseScript) in its scene, created before it");
  if (!DataTableManager::instance)
    throw std::logic_error("the boss fight needs the reference tables (DataTableManager) loaded before it");
  instance = this;
  // From here Purse::Current() is the fight's purse, so shared code that spends potions or soul
  // stones changes the fight's copies and not the record.
  Purse::SetLive(&purse_);
  // The grant captures nothing and looks the fight up when it runs, so one that arrives after the
  // fight is gone does nothing.
  FullAD_Ingame::SetGrant(8, [](int) {
    if (auto* g = Gamescript_Boss::instance) g->to2x_end();
  });
}

void Gamescript_Boss::onDestroy() {
  // If a newer fight has already taken over the instance, its purse and grant must stay, so this
  // one leaves them alone.
  if (instance != this) return;
  instance = nullptr;
  if (&Purse::Current() == &purse_) Purse::SetLive(nullptr);
  FullAD_Ingame::SetGrant(8, {});
}

void Gamescript_Boss::start() {
  Bool_Reward2x_Getted = false;
  prefs().setInt(boss_pref::Mode, 1);
  // The specials come before SetMap, because the monsters' figures are cut by them. SetMap in turn
  // comes before the static texts, which need the dungeon's type, number and display level.
  SetSpecials();
  SetMap();
  SetStaticTexts();
  Max_Potion = R().Max_Poiton();
  Max_Soulstone = R().Max_Soulstone();
  setText(Label_Max_Soulstone, "MAX " + std::to_string(Max_Soulstone));
  setText(Label_Max_Potion, "MAX " + std::to_string(Max_Potion));
  Game_State = boss_state::Intro;
  SetUI();
  TakeAddedFigures(R().GetAdded_Data());
  startRoutine(Intro());
  // The party damage depends on the record and not on how this fight goes, so it is reported at
  // the start.
  ff::gameServices().RankEnd(kBoardDps, R().GetDps_With_Lv(R().RAID_DEFAULT_LV));
  SetOptionButtons();
  ApplySpeed();
}

// Flattens five groups of four specials into arrays of 20: group 2, entry 3 lands at 4 * 2 + 3 =
// 11. The value is filled in even for a special that is not owned; SP_BOOL tells whether it
// counts.
void Gamescript_Boss::SetSpecials() {
  const GameData& g = rec();
  const std::vector<std::int32_t>* levels[5] = {&g.Sp_1, &g.Sp_2, &g.Sp_3, &g.Sp_4, &g.Sp_5};
  const std::vector<bool>* owned[5] = {&g.Sp_1_bool, &g.Sp_2_bool, &g.Sp_3_bool, &g.Sp_4_bool, &g.Sp_5_bool};
  for (int grp = 0; grp < 5; ++grp)
    for (int k = 0; k < 4; ++k) {
      const auto i = static_cast<std::size_t>(4 * grp + k);
      SP_VALUE[i] = R().GetData_Speacial_Data(grp, k, rules::at(*levels[grp], k));
      SP_BOOL[i] = rules::at(*owned[grp], k);
    }
}

void Gamescript_Boss::SetMap() {
  Map_Type = prefs().getInt(boss_pref::Type);
  // The dungeon tab always writes a number from 1; a scene opened without one shows the first.
  Map_Number = stage_csv = std::max(1, prefs().getInt(boss_pref::Number));
  // Columns of the row as used here: 0 is the monsters' level, 1 the background, 2 to 6 the
  // monsters of the five slots, 7 the reward's material and 8 its amount.
  GetData_Map_csv = R().Get_Boss_Map_Data(Map_Type, Map_Number);
  Player_Default_Lv = R().RAID_DEFAULT_LV;
  // The fight spends these copies. The record keeps its own counts until SetUI_Over or SetUI_Clear
  // writes the copies back.
  POTION = record::Held(rec().PotionHave);
  SoulStone = record::Held(rec().SoulStone);
  Map_Bg_Number = GetData_Map_csv[1];
  Item_Type = GetData_Map_csv[7];
  // This is an amount and not an id: the clear adds it to the material numbered Item_Type.
  Item_Number = GetData_Map_csv[8];
  SetHeroData();
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    Skill_Time[s] = R().GetSkill_Time(h);
    Skill_Spdup_Time_Stream[s] = R().Get_Total_Player_Coldtime_float_by_Skill(h, true);
    // Every gauge starts empty, so no skill is ready when the fight opens.
    Skill_Time_Stream[s] = 0;
  }
  SetEnemyData();
  MonsterDataSend();
  // This comes after MonsterDataSend, whose reset reaches all the enemy slots, so that a slot
  // without a monster ends up emptied.
  for (int j = 0; j < 5; ++j) {
    if (Player_Data[static_cast<std::size_t>(j)].MonsterNum == 0)
      if (auto* m = Hero(j)) m->EMPTY();
    if (Enemy_Data[static_cast<std::size_t>(j)].MonsterNum == 0)
      if (auto* m = Enemy(j)) m->EMPTY();
  }
  fx::SetMap(Map_Bg_Number);
}

// Unlike the stage battle, boss mode's heroes fight at level 1; only the shown party damage
// and the leaderboard use RAID_DEFAULT_LV.
void Gamescript_Boss::SetHeroData() {
  for (int h = 0; h < 5; ++h) {
    auto& m = Player_Data[static_cast<std::size_t>(h)];
    m.M_Lv = 1;
    const auto d = R().GetHeroData(h, 1);
    m.M_DAM = d[0];
    m.M_AS = d[1];
    m.M_HP = d[2];
    m.M_DEF = d[3];
    m.Price_Upgrade = 0;
    // The component fetches its data only after the figures above are in place, and a slot without
    // a hero is passed over.
    if (auto* c = Hero(h); c && m.MonsterNum != 0) c->GetData();
  }
}

void Gamescript_Boss::SetEnemyData() {
  const int level = GetData_Map_csv[0];
  MAPLV = level;
  // Hero 2's abilities cut the monsters as in the stage battle; here their notices come later.
  float fAS = combat::ReductionFactor(0), fHP = combat::ReductionFactor(0), fDAM = combat::ReductionFactor(0);
  // A special that is not owned leaves its factor at a reduction of 0. The three notices come at
  // 1.0, 1.5 and 2.0 seconds, apart from each other and within the 3.2 seconds of the intro.
  if (Has(fx::special::SlowMonsters)) {
    fAS = combat::ReductionFactor(Value(fx::special::SlowMonsters));
    startRoutine(WaitNotice(1.0, fx::passive::Orange, fx::special::SlowMonsters));
  }
  if (Has(fx::special::FrailMonsters)) {
    fHP = combat::ReductionFactor(Value(fx::special::FrailMonsters));
    startRoutine(WaitNotice(1.5, fx::passive::Orange, fx::special::FrailMonsters));
  }
  if (Has(fx::special::WeakMonsters)) {
    fDAM = combat::ReductionFactor(Value(fx::special::WeakMonsters));
    startRoutine(WaitNotice(2.0, fx::passive::Orange, fx::special::WeakMonsters));
  }
  const DataTableManager& tables = *DataTableManager::instance;
  for (int k = 0; k < 5; ++k) {
    auto& m = Enemy_Data[static_cast<std::size_t>(k)];
    // Slot k reads column 2 + k, so slot 0 takes column 2 and slot 4 takes column 6; 0 means the
    // slot is empty.
    m.MonsterNum = GetData_Map_csv[static_cast<std::size_t>(2 + k)];
    const auto s = R().GetMonsterData_Boss(m.MonsterNum, level);
    // Only damage, attack speed and health take the specials' factors; defence and the rewards
    // stay as the table gives them.
    m.M_DAM = R().Get_Data_Int_Float_Multiple(s[0], fDAM);
    m.M_AS = R().Get_Data_Int_Float_Multiple(s[1], fAS);
    m.M_HP = R().Get_Data_Int_Float_Multiple(s[2], fHP);
    m.M_DEF = s[3];
    m.M_GOLD = s[4];
    m.M_GEM = s[5];
    m.M_KEY = s[6];
    m.M_Lv = level;
    const auto it = tables.refMonster.find(m.MonsterNum);
    // An empty slot or a monster missing from the table counts as type 0, which gets the plain
    // looks below.
    EnemyType[static_cast<std::size_t>(k)] = m.MonsterNum != 0 && it != tables.refMonster.end() ? it->second.E_TYPE : 0;
    applyEnemyLooks(k, EnemyType[static_cast<std::size_t>(k)]);
  }
}

// Turns the monster's type into its size, its glow and whether it hits all heroes at once: 0 and 1
// are plain, 2 is the boss look with single attacks, 3 an area attacker and 4 the boss look with
// area attacks. Any other type leaves the slot as it was.
void Gamescript_Boss::applyEnemyLooks(int k, int type) {
  const auto s = static_cast<std::size_t>(k);
  float scale;
  bool boss = false, area = false, bossArea = false, all;
  switch (type) {
    case 0:
    case 1:
      scale = 1;
      all = false;
      break;
    case 2:
      scale = 1.25f;
      boss = true;
      all = false;
      break;
    case 3:
      scale = 1.1f;
      area = true;
      all = true;
      break;
    case 4:
      scale = 1.25f;
      bossArea = true;
      all = true;
      break;
    default: return;
  }
  // The negative x mirrors the figure, while the size stays the same on both axes.
  if (ENEMYOB_Scale[s]) ENEMYOB_Scale[s]->scale = {-scale, scale};
  show(ENEMYOB_BossEF[s], boss);
  show(ENEMYOB_AllAttackEF[s], area);
  show(ENEMYOB_BossEF_AllAttack[s], bossArea);
  if (auto* m = Enemy(k)) {
    m->EnemyAttackALL = all;
    // Bars ride over the head, which the kind's scale raises.
    const float lift = (scale - 1) * 1.1f;
    // At scale 1.25 the lift is 0.25 * 1.1 = 0.275, which puts the health bar at 1.525 and the
    // attack bar at 1.435; at scale 1 they keep their base heights.
    if (m->Bar_Hp) m->Bar_Hp->position.y = 1.25f + lift;
    if (m->Bar_AS) m->Bar_AS->position.y = 1.16f + lift;
    // The dungeon's colour, softened so the monster still reads.
    const ff::Color c = R().Get_Color_Dungeon_Mode(Map_Type);
    // Squeezes a channel from 0..255 into 150..255: 0 gives 150, 128 gives 202 and 255 stays 255,
    // so even a dark dungeon colour only tints the monster.
    auto soft = [](std::uint8_t v) { return static_cast<std::uint8_t>(150 + v * 105 / 255); };
    m->baseTint = ff::Color{soft(c.r), soft(c.g), soft(c.b), 255};
    if (m->Sprite_This) m->Sprite_This->tint = m->baseTint;
  }
}

// Needs the monsters' figures filled in first, so SetMap calls it after SetEnemyData. Switching
// the parent off and on leaves it active whatever its state was, and only then is each monster
// reset.
void Gamescript_Boss::MonsterDataSend() {
  if (EnemyOb_All) {
    EnemyOb_All->setActive(false);
    EnemyOb_All->setActive(true);
  }
  for (int j = 0; j < 5; ++j)
    if (auto* m = Enemy(j)) m->RESETMON();
}

void Gamescript_Boss::SetStaticTexts() {
  const GameData& g = rec();
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    setText(Label_Hero_Plus[s], signed_(std::to_string(rules::at(g.HeroPlus, i))));
    setText(Label_Hero_Name[s], L(180 + i));
    const int rank = rules::at(g.HeroRank, i);
    if (Sprite_Hero[s]) Sprite_Hero[s]->picture = tables::HeroPicture(i, rank + 1);
    static const ff::Color kRank[5] = {ff::colors::white, ff::colors::green, ff::Color::rgb(0x3f8cff),
                                       ff::colors::yellow, ff::colors::red};
    // A rank outside 0 to 4 gets magenta, which none of the real ranks use, so a bad value shows
    // at once.
    const ff::Color c = rank >= 0 && rank < 5 ? kRank[rank] : ff::Color::rgb(0xff00ff);
    if (Sprite_Flame_Character[s]) Sprite_Flame_Character[s]->tint = c;
    if (Sprite_Flame_bg_Character[s]) Sprite_Flame_bg_Character[s]->tint = c;
  }
  setText(Label_Gem, R().Get_String_Number_Gold(g.gem));
  setText(Label_Bone, R().Get_String_Number_Gold(g.bone));
  setText(Label_Gold, R().Get_String_Number_Gold(g.gold));
  const std::string title = R().GetData_Dungeon_Name(Map_Type) + " " + std::to_string(Map_Number) + L(249);
  const ff::Color colour = R().Get_Color_Dungeon_Mode(Map_Type);
  setText(Label_DungeonNumb, title);
  setText(Label_DungeonNumb_Clear, title + " " + L(36));
  setText(Label_DungeonNumb_Over, title + " " + L(251));
  for (ff::Label* l : {Label_DungeonNumb, Label_DungeonNumb_Clear, Label_DungeonNumb_Over})
    if (l) l->color = menu::ReadableOn(colour, menu::kBossTitlePlate);
  setText(Label_Dps,
          L(186) + "(" + L(375) + ") : " + R().Get_String_Number_Gold(R().GetDps_With_Lv(Player_Default_Lv)));
}

// Shows exactly one of the six panels. The intro and both endings share the waiting panel, which
// keeps the fight's buttons away while a routine runs. An unknown state leaves the panels as they
// are.
void Gamescript_Boss::SetUI() {
  ff::Object* panels[6] = {UI_GAME, UI_PAUSE, UI_RECOVERY, UI_WAIT, UI_OVER, UI_CLEAR};
  int on;
  switch (Game_State) {
    case boss_state::Fighting: on = 0; break;
    case boss_state::Paused: on = 1; break;
    case boss_state::Recovery: on = 2; break;
    case boss_state::Intro:
    case boss_state::Failing:
    case boss_state::Clearing: on = 3; break;
    case boss_state::FailScreen: on = 4; break;
    case boss_state::ClearScreen: on = 5; break;
    default: return;
  }
  for (int i = 0; i < 6; ++i) show(panels[i], i == on);
}

ff::Routine Gamescript_Boss::Intro() {
  if (UI_BOSS_OUT) engine().instantiate(UI_BOSS_OUT, {360, 420}, UIRoot, "UI_BOSS_OUT");
  // The state is still Intro during this wait, so gauges do not charge and taps do nothing until
  // it ends.
  co_await ff::wait(3.2);
  Game_State = boss_state::Fighting;
  SetUI();
}

ff::Routine Gamescript_Boss::WaitNotice(double seconds, int style, fx::Special s) {
  co_await ff::wait(seconds);
  fx::Passive(style, s);
}

// Each call draws a new number, so a caller that needs one answer twice must keep the result.
bool Gamescript_Boss::Roll(fx::Special s) { return combat::Fires(engine().random().range(0, 100), Value(s)); }

// Each frame --------------------------------------------------------------------------------------

void Gamescript_Boss::update(float dt) {
  // The two counters are written only when they change, as the stage battle does its labels.
  const std::array<int, 4> counts{POTION, Max_Potion, SoulStone, Max_Soulstone};
  if (counts != shownCounts_) {
    shownCounts_ = counts;
    setText(Label_Potion, std::to_string(POTION) + " / " + std::to_string(Max_Potion));
    setText(Label_Soulstone, std::to_string(SoulStone) + " / " + std::to_string(Max_Soulstone));
  }
  if (Game_State == boss_state::Fighting) {
    Update_StreamSkill(dt);
    const ff::Input& in = engine().input();
    // A press over the interface is left to the buttons; otherwise it would also hit a fighter
    // standing behind them.
    if (in.pressed && !in.overUi) TapAt(engine().camera().refToWorld(in.position));
    CheckTargettingUI();
  }
  if (engine().input().backPressed) {
    // The branches exclude each other, so one press of the back key either pauses or resumes and
    // never both in a frame. It also closes the recovery panel, without spending a soul stone.
    // During the intro and the endings it does nothing.
    if (Game_State == boss_state::Fighting) {
      Game_State = boss_state::Paused;
      SetUI();
    } else if (Game_State == boss_state::Paused || Game_State == boss_state::Recovery) {
      Game_State = boss_state::Fighting;
      SetUI();
    }
  }
}

// The auto-skill switch is read only for a full skill, the one moment it can act.
void Gamescript_Boss::Update_StreamSkill(float dt) {
  // The charge factor is read afresh each frame, so a change to it acts on gauges that are already
  // filling.
  Buff_Skill_Charge = SkillGauge::ChargeFactor();
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const bool full = skills_.Charge(i, dt, Buff_Skill_Charge, Skill_Spdup_Time_Stream[s]);
    show(Skill_Ef[s], full);
    if (Skill_Icon[s]) Skill_Icon[s]->alpha = full ? 1.0f : 0.45f;
    if (full && prefs().getInt(boss_pref::AutoSkill) == 1) toskill_mini(i);
    // Read after a possible automatic cast, so the bar shows the gauge as that cast left it.
    Skill_Value_Bar[s] = skills_.Ratio(i);
    if (Skill_Bar[s]) Skill_Bar[s]->value = Skill_Value_Bar[s];
  }
  if (combat::TauntRunsOut(Tauntting, Taunting_Time_Stream, dt)) {
    for (auto* o : PLAYEROB_TAUNTEF) show(o, false);
  } else if (Tauntting && !HeroAlive(Taunt_Num)) {
    // The taunting hero has fallen: only the mark over that hero goes here, while the taunt itself
    // stays set until its time runs out.
    show(PLAYEROB_TAUNTEF[static_cast<std::size_t>(Taunt_Num)], false);
  }
}

void Gamescript_Boss::TapAt(ff::Vec2 p) {
  if (Game_State != boss_state::Fighting) return;
  ff::Collider* c = engine().hitTest(ff::Layer::World, p);
  if (!c) return;
  ff::Object& o = c->object();
  auto* m = o.get<MonsterScript_bossmode>();
  if (!m) return;
  if (o.tag == "Enemy") {
    // When the tap is not taken as a target, neither the sound nor the marks follow.
    if (!combat::TapTarget(Targetting, TargettingNum, m->Num, m->Death_Bool)) return;
    fx::Sound(fx::sound::Click);
    CheckTargettingUI();
  } else if (o.tag == "Player") {
    // The same tap has two meanings: on a fallen hero it opens the recovery panel, on a living one
    // it asks for the skill.
    if (m->Death_Bool)
      Recovery_Hero(m->Num);
    else
      toskill_mini(m->Num);
  }
}

void Gamescript_Boss::CheckTargettingUI() {
  for (int j = 0; j < 5; ++j) show(Sprite_Select[static_cast<std::size_t>(j)], Targetting && TargettingNum == j);
}

// Skills -----------------------------------------------------------------------------------------

void Gamescript_Boss::toskill_mini(int h) {
  // Taps and the auto-skill both come through here, so the conditions stand in one place: a full
  // gauge, a running fight and a living hero. The slot's range is tested first because the other
  // checks look the hero up by it.
  if (h >= 0 && h <= 4 && skills_.Full(h) && Game_State == boss_state::Fighting && HeroAlive(h)) skills_.CastMini(h);
}

void Gamescript_Boss::Skill_No_Cost(int h) { skills_.NoCost(h); }

void Gamescript_Boss::Skill_Coldtime_Down(int h, float amount) { skills_.Add(h, amount); }

// Attacks, heals, taunt, revival -------------------------------------------------------------------

void Gamescript_Boss::ATTACK_(int value, int type, int /*playerChar*/) { StrikeHeroes(value, type); }

void Gamescript_Boss::ATTACK_PLAYER(int value, int type, int heroSlot) { StrikeMonsters(value, type, heroSlot); }

void Gamescript_Boss::TargetFell(int slot) {
  // The fall of a monster that is not the chosen target must not clear the choice.
  if (!Targetting || TargettingNum != slot) return;
  Targetting = false;
  CheckTargettingUI();
}

// There is one taunt at a time: a new one replaces the hero and sets the time to the given seconds
// instead of adding to what was left.
void Gamescript_Boss::Taunt_Skill(float seconds, int h) {
  Taunt_Num = h;
  Tauntting = true;
  Taunting_Time_Stream = seconds;
  for (int i = 0; i < 5; ++i) show(PLAYEROB_TAUNTEF[static_cast<std::size_t>(i)], i == h);
}

void Gamescript_Boss::Shake_Cam(int index) { fx::CameraShake(ANI_CAM_SHAKE, index); }

// Only opens the panel and remembers the hero for recoveryend. No soul stone is taken yet, so
// closing the panel with tox costs nothing.
void Gamescript_Boss::Recovery_Hero(int h) {
  if (Game_State != boss_state::Fighting) return;
  Game_State = boss_state::Recovery;
  SetUI();
  RecHeroNum = h;
}

void Gamescript_Boss::recoveryend() {
  // Without a soul stone nothing changes and the recovery panel stays open.
  if (SoulStone <= 0) return;
  SoulStone -= 1;
  if (auto* m = Hero(RecHeroNum)) {
    m->RESETPLAYER();
    fx::Effect(fx::effect::Revive, m->Center());
  }
  Game_State = boss_state::Fighting;
  SetUI();
  if (UIEF_W_Script::instance) UIEF_W_Script::instance->PlaySfx(fx::menu_sound::Revive);
}

// The end ------------------------------------------------------------------------------------------

void Gamescript_Boss::CheckAllDeath(bool playerSide) {
  // The first side reported as wiped out decides the fight. If the last hero and the last monster
  // fall together, the second report stops here, so two endings cannot run.
  if (ending_) return;
  // One fighter still standing on the side asked about is enough to go on.
  for (int i = 0; i < 5; ++i)
    if (playerSide ? HeroAlive(i) : EnemyAlive(i)) return;
  ending_ = true;
  startRoutine(playerSide ? Wait_Over() : Wait_Clear());
}

ff::Routine Gamescript_Boss::Wait_Over() {
  // The chosen play speed ends with the fight, so the ending screens run at normal speed.
  Time_Reset();
  if (InGameBgm_Boss::instance) InGameBgm_Boss::instance->OFFBGM();
  Game_State = boss_state::Failing;
  SetUI();
  co_await ff::wait(3);
  Game_State = boss_state::FailScreen;
  // The result is saved before the panel appears, so a player who closes the game on the fail
  // screen loses nothing of it.
  SetUI_Over();
  SetUI();
}

// The clear runs in steps: 1 second of rest, then the chest for 1.5 seconds, then the result is
// saved and shown, and 1 second later the doubling offer opens by itself. As the plain reward is
// saved before the offer, it does not depend on it.
ff::Routine Gamescript_Boss::Wait_Clear() {
  Time_Reset();
  Game_State = boss_state::Clearing;
  SetUI();
  co_await ff::wait(1);
  if (InGameBgm_Boss::instance) InGameBgm_Boss::instance->OFFBGM();
  show(OB_CHEST, true);
  co_await ff::wait(1.5);
  Game_State = boss_state::ClearScreen;
  SetUI_Clear();
  SetUI();
  co_await ff::wait(1);
  to2x();
}

// Serves both the lost fight and the saving exit. It writes the potions and soul stones that are
// left over the record's counts, and gives no reward.
void Gamescript_Boss::SetUI_Over() {
  GameData& g = rec();
  g.PotionHave = POTION;
  g.SoulStone = SoulStone;
  // The fight's result and the end of its mark are one save.
  DataManager::Instance().WriteWithNextSave(ff::PrefStore::Write::remove(boss_pref::Pending));
  purse_.Save();
}

void Gamescript_Boss::SetUI_Clear() {
  show(Ob_UI_2x_btn, true);
  show(Btn_Reward_2x_End, false);
  show(Ob_UI_2x, false);
  GameData& g = rec();
  g.PotionHave = POTION;
  g.SoulStone = SoulStone;
  addTo(g.Material_Armor, Item_Type, Item_Number);
  // The highest clear only rises: with 3 on record, clearing 5 stores 5 and clearing 2 leaves 3. A
  // negative type stores nothing.
  if (rules::at(g.Dungeon_Clear, Map_Type) < Map_Number && Map_Type >= 0) {
    if (static_cast<std::size_t>(Map_Type) >= g.Dungeon_Clear.size())
      g.Dungeon_Clear.resize(static_cast<std::size_t>(Map_Type) + 1);
    g.Dungeon_Clear[static_cast<std::size_t>(Map_Type)] = Map_Number;
  }
  // Queued before the save below, so the reward and the end of the mark land together and a fight
  // that has paid is not later reported as cut short.
  DataManager::Instance().WriteWithNextSave(ff::PrefStore::Write::remove(boss_pref::Pending));
  purse_.Save();
  const std::string icon = "icon_j_" + std::to_string(Item_Type);
  for (ff::Sprite* s : {Sprite_C_Item_1, Sprite_C_Item_2})
    if (s) s->picture = icon;
  for (ff::Label* l : {Label_C_Item_1, Label_C_Item_2}) setText(l, signed_(R().Get_String_Number_Gold(Item_Number)));
  // Sent for every clear, even one that does not beat the record's highest.
  ff::gameServices().RankEnd(clearBoard(Map_Type), Map_Number);
}

void Gamescript_Boss::to2x() {
  if (Bool_Reward2x_Getted) return;
  fx::Sound(fx::sound::Click);
  // Reward offer 8: the dispatcher notes it, counts it and runs the grant registered in awake.
  if (auto* offers = OrbitAds_Corvalune::instance) offers->ViewViedeo_2x_boss();
}

// Pays the same amount a second time: a clear worth 30 has already stored 30, and this brings it
// to 60. The flag is set before the amount is added, so a repeated grant pays nothing more.
void Gamescript_Boss::to2x_end() {
  if (Bool_Reward2x_Getted) return;
  show(Ob_UI_2x_btn, false);
  show(Btn_Reward_2x_End, true);
  show(Ob_UI_2x, true);
  Bool_Reward2x_Getted = true;
  addTo(rec().Material_Armor, Item_Type, Item_Number);
  purse_.Save();
}

// Buttons ------------------------------------------------------------------------------------------

void Gamescript_Boss::topause() {
  if (Game_State != boss_state::Fighting) return;
  Game_State = boss_state::Paused;
  SetUI();
  fx::Sound(fx::sound::Click);
}

// Also the way out of the recovery panel, leaving the hero fallen and the soul stone unspent.
void Gamescript_Boss::tox() {
  if (Game_State == boss_state::Paused || Game_State == boss_state::Recovery) {
    Game_State = boss_state::Fighting;
    SetUI();
  }
  fx::Sound(fx::sound::Click);
}

void Gamescript_Boss::toautoskill() {
  // 0 becomes 1 and any other value becomes 0, so a stray value is put right by one press.
  prefs().setInt(boss_pref::AutoSkill, prefs().getInt(boss_pref::AutoSkill) == 0 ? 1 : 0);
  SetOptionButtons();
  fx::Sound(fx::sound::Click);
}

void Gamescript_Boss::tospd() {
  const int v = prefs().getInt(boss_pref::PlaySpeed);
  // Steps 0, 1, 2 and back to 0; a value outside that range is left untouched.
  if (v >= 0 && v <= 2) prefs().setInt(boss_pref::PlaySpeed, (v + 1) % 3);
  SetOptionButtons();
  ApplySpeed();
  fx::Sound(fx::sound::Click);
}

void Gamescript_Boss::tocam() {
  const int v = prefs().getInt(boss_pref::Camera);
  if (v >= 0 && v <= 3) prefs().setInt(boss_pref::Camera, (v + 1) % 4);
  SetOptionButtons();
  fx::Sound(fx::sound::Click);
}

// Redraws the buttons from the stored choices and also moves the camera, which is why tocam needs
// no further call while tospd has to call ApplySpeed as well. A value out of range leaves its
// button and the camera alone.
void Gamescript_Boss::SetOptionButtons() {
  show(BTN_AUTOSKILL, true);
  if (Sprite_AutoSkill_Btn)
    Sprite_AutoSkill_Btn->picture = prefs().getInt(boss_pref::AutoSkill) != 0 ? "Btn_Green_On" : "Btn_Gray_Off";
  const int spd = prefs().getInt(boss_pref::PlaySpeed);
  if (spd >= 0 && spd <= 2) {
    if (Sprite_Spd_Btn) Sprite_Spd_Btn->picture = kSpeeds[spd].picture;
    setText(Label_Spd, kSpeeds[spd].caption);
  }
  const int cam = prefs().getInt(boss_pref::Camera);
  if (cam >= 0 && cam <= 3) {
    const Zoom& z = kZooms[cam];
    const float h = ViewHalfHeight(z);
    engine().camera().halfHeight = h;
    engine().camera().position = {0, ViewY(z)};
    if (Sprite_Btn_Cam) Sprite_Btn_Cam->picture = z.picture;
    setText(Label_Cam, z.caption);
  }
}

void Gamescript_Boss::ApplySpeed() {
  const int spd = prefs().getInt(boss_pref::PlaySpeed);
  if (spd >= 0 && spd <= 2) engine().time().timeScale = kSpeeds[spd].factor;
}

// Touches only the running clock and not the stored choice, so the next fight starts at the
// player's speed again.
void Gamescript_Boss::Time_Reset() { engine().time().timeScale = 1; }

// Unlike toexit_save, this writes no counters back, so potions and soul stones used in the fight
// are still there in the record.
void Gamescript_Boss::toexit() {
  fx::Sound(fx::sound::Click);
  // Left early: the ticket stays spent and nothing of the fight is kept.
  prefs().deleteKey(boss_pref::Pending);
  engine().loadScene("Loading");
}

void Gamescript_Boss::toexit_save() {
  fx::Sound(fx::sound::Click);
  // Saves before the scene change, since the fight's counters live only in this object.
  SetUI_Over();
  engine().loadScene("Loading");
}

// Slots ----------------------------------------------------------------------------------------------

MonsterScript_bossmode* Gamescript_Boss::Hero(int slot) const {
  if (slot < 0 || slot > 4) return nullptr;
  auto& c = heroes_[static_cast<std::size_t>(slot)];
  // The component is looked up on first use and then kept. A failed lookup is not remembered and
  // is tried again on the next call. The result is null for a bad slot, a slot without an object
  // or an object without the component, so callers test it.
  if (!c && PLAYEROB[static_cast<std::size_t>(slot)])
    c = PLAYEROB[static_cast<std::size_t>(slot)]->get<MonsterScript_bossmode>();
  return c;
}

MonsterScript_bossmode* Gamescript_Boss::Enemy(int slot) const {
  if (slot < 0 || slot > 4) return nullptr;
  auto& c = enemies_[static_cast<std::size_t>(slot)];
  if (!c && ENEMYOB[static_cast<std::size_t>(slot)])
    c = ENEMYOB[static_cast<std::size_t>(slot)]->get<MonsterScript_bossmode>();
  return c;
}

Combatant* Gamescript_Boss::HeroFighter(int slot) const { return Hero(slot); }
Combatant* Gamescript_Boss::EnemyFighter(int slot) const { return Enemy(slot); }

std::span<const ff::OpEntry> Gamescript_Boss::ops() const {
  // The table is static because the returned span only points to it and must outlive the call. The
  // strings are the names callers use, so renaming a method must leave its string alone.
  static constexpr ff::OpEntry table[] = {
      ff::op<&Gamescript_Boss::op_Recovery_Hero>("Recovery_Hero"),
      ff::op<&Gamescript_Boss::op_toskill>("toskill"),
      ff::op<&Gamescript_Boss::op_Shake_Cam>("Shake_Cam"),
      ff::op<&Gamescript_Boss::recoveryend>("recoveryend"),
      ff::op<&Gamescript_Boss::topause>("topause"),
      ff::op<&Gamescript_Boss::tox>("tox"),
      ff::op<&Gamescript_Boss::toautoskill>("toautoskill"),
      ff::op<&Gamescript_Boss::tospd>("tospd"),
      ff::op<&Gamescript_Boss::tocam>("tocam"),
      ff::op<&Gamescript_Boss::toexit>("toexit"),
      ff::op<&Gamescript_Boss::toexit_save>("toexit_save"),
      ff::op<&Gamescript_Boss::to2x>("to2x"),
      ff::op<&Gamescript_Boss::to2x_end>("to2x_end"),
      ff::op<&Gamescript_Boss::Time_Reset>("Time_Reset"),
  };
  return table;
}

// The boss music ---------------------------------------------------------------------------------------

void InGameBgm_Boss::start() {
  // Set before the early return below, so the fight's endings find the player even when music is
  // switched off.
  instance = this;
  ff::AudioPlayer& audio = engine().audio();
  // A clip chosen beforehand is kept; the battle's own is only the fallback.
  if (thisaudio.empty()) thisaudio = std::string(BattleMusicClip(0, true));
  if (engine().prefs().getInt("bgmoff") != 0) {
    audio.setMusicMuted(true);
    return;
  }
  ONBGM();
}

// Mutes the music without stopping it; ONBGM lifts the mute and asks for the clip again.
void InGameBgm_Boss::OFFBGM() { engine().audio().setMusicMuted(true); }

void InGameBgm_Boss::ONBGM() {
  engine().audio().setMusicMuted(false);
  engine().audio().playMusic(thisaudio);
}
