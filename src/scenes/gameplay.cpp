// "GamePlay": the stage battle. The field fills the upper part of the portrait screen (heroes on
// the left facing right, monsters on the right facing left), the header shows the purse and the
// stage, the skill bar sits under the field and the lower panel is left to the in-game menu.
#include <cmath>
#include <string>

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "battle/pickups.hpp"
#include "battle/plus_script.hpp"
#include "battle/potion_script.hpp"
#include "battle/skill_script.hpp"
#include "battle/uief_w_script.hpp"
#include "boss/dungeon_script.hpp"
#include "flow/frame_rate.hpp"
#include "flow/menu_builder.hpp"
#include "flow/relays.hpp"
#include "platform/widgets.hpp"
#include "record/gpc_save_load.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/lobby_jumps.hpp"
#include "scenes/save_notice.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "screens/upgrade_rows.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/in_game_menu.hpp"
#include "screens/away_panel.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace {

using scenes::passiveTemplate;
using scenes::SkillFade;

constexpr float kPx = 1.0f / 128.0f;  // world units per reference pixel (camera half height 5)

ff::Vec2 world(float refX, float refY) { return {(refX - 360.0f) * kPx, (640.0f - refY) * kPx}; }

// Feet of the five heroes in reference pixels, in two staggered rows so that every head and
// bar stays clear; the guardian stands in front and the mage at the back. The monsters stand
// in their own two rows, the middle of the front row kept for slot 2, where every stage
// table puts its boss.
constexpr ff::Vec2 kHeroFeet[5] = {{262, 588}, {124, 588}, {56, 642}, {192, 642}, {328, 642}};
constexpr ff::Vec2 kMonsterFeet[5] = {{452, 586}, {654, 586}, {556, 646}, {430, 652}, {664, 652}};

// The player's language text, or the English one while no table is loaded (bare test scenes).
std::string Text(int n, const char* fallback) {
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return fallback;
}

// "LV.12" over a fighter, sent as "SetTextData": the form of the hero list.
class LevelLabel : public ff::Component {
 public:
  ff::Label* label = nullptr;
  void SetTextData(int level) {
    if (label) label->setText("LV." + std::to_string(level));
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&LevelLabel::SetTextData>("SetTextData")};
    return table;
  }
};

// The header's numbers, formatted only when they change.
class BattleHeader : public ff::Component {
 public:
  ff::Label* gold = nullptr;
  ff::Label* gem = nullptr;
  ff::Label* bone = nullptr;
  ff::Label* stage = nullptr;
  void update(float) override {
    auto* g = Game_Script::instance;
    auto* r = DataBaseScript::instance;
    // Nothing is drawn: the amounts are formatted when a run that draws comes to read them.
    if (!g || !r || !fx::Looks(engine())) return;
    if (g->GOLD != gold_) gold->setText(r->Get_String_Number_Gold(gold_ = g->GOLD));
    if (g->GEM != gem_) gem->setText(r->Get_String_Number_Gold(gem_ = g->GEM));
    if (g->BONE != bone_) bone->setText(r->Get_String_Number_Gold(bone_ = g->BONE));
    if (g->NowWave != wave_) {
      wave_ = g->NowWave;
      const int stageNo = (wave_ - 1) / 10 + 1;
      const int inStage = (wave_ - 1) % 10 + 1;
      const std::string head = Text(938, "Stage") + " " + std::to_string(stageNo);
      stage->setText(inStage == 10 ? head + " [FF5A4A]" + Text(373, "Boss") + "[-]"
                                   : head + " - " + std::to_string(inStage));
    }
  }

 private:
  double gold_ = -1, gem_ = -1, bone_ = -1;
  int wave_ = -1;
};

ff::AnimClip bobClip(float amount, float period, float phase) {
  // A smoothstep up and down: reads as a breath and costs no sine per fighter per frame.
  return {"Idle", period, true, [amount, period, phase](ff::Object& o, float t) {
            float u = t / period + phase;
            u -= static_cast<float>(static_cast<int>(u));
            const float tri = u < 0.5f ? 2 * u : 2 - 2 * u;
            o.position = {0, amount * tri * tri * (3 - 2 * tri)};
          }, true};
}

ff::AnimClip lungeClip(float dir) {
  return {"Attack", 0.3f, false, [dir](ff::Object& o, float t) {
            o.position = {dir * 0.3f * std::sin(t / 0.3f * 3.1415926f), 0.04f * std::sin(t / 0.3f * 3.1415926f)};
          }, true};
}

ff::Animator& addBodyAnimator(ff::Object& body, float dir, float phase) {
  auto& a = body.add<ff::Animator>();
  a.clips.push_back(bobClip(0.05f, 1.2f, phase));
  a.clips.push_back(lungeClip(dir));
  a.triggers = {{"ATTACK", "Attack"}};
  a.defaultClip = "Idle";
  return a;
}

ff::ProgressBar& addBar(ff::Engine& e, ff::Object& parent, const char* name, float y, float height,
                        const char* front, int depth) {
  auto& o = e.create(name, &parent);
  o.position = {0, y};
  auto& b = o.add<ff::ProgressBar>();
  b.size = {0.58f, height};
  b.backPicture = "Bar_Back";
  b.frontPicture = front;
  b.depth = depth;
  return b;
}

ff::Object& addMark(ff::Engine& e, ff::Object& parent, const char* name, const char* pic, ff::Vec2 sizePx, ff::Vec2 at,
                    int depth, bool flip = false) {
  auto& o = e.create(name, &parent);
  o.position = at;
  auto& s = o.add<ff::Sprite>(pic, sizePx * kPx, depth);
  s.flipX = flip;
  o.setActive(false);
  return o;
}

ff::Label& addUiLabel(ff::Engine& e, ff::Object& parent, const char* name, ff::Vec2 at, float size, ff::Align align,
                      float width, int lines = 1) {
  auto& o = e.createUI(name, &parent);
  o.position = at;
  auto& l = o.add<ff::Label>("", size, align);
  l.box(width, lines);
  l.depth = 60;
  // The language is known once the scene starts (a new player's is taken from the device then).
  o.add<Language_Set>().JUSTFONT = true;
  return l;
}

void buildHero(ff::Engine& e, Game_Script& g, UIEF_W_Script& ui, ff::Object& group, int h) {
  const ff::Vec2 feet = kHeroFeet[h];
  const int depth = 100 + static_cast<int>(feet.y);
  auto& slot = e.create("PLAYEROB_" + std::to_string(h), &group);
  slot.position = world(feet.x, feet.y);
  slot.tag = "Player";
  auto& c = slot.add<ff::Collider>(ff::Vec2{0.7f, 1.0f}, depth);
  c.offset = {0, 0.5f};
  auto& m = slot.add<MonsterScript>();
  m.PlayerBool = true;
  m.Num = h;
  m.PicturePrefix = tables::HeroPrefix(h);

  auto& taunt = addMark(e, slot, "Taunt", "Mark_Taunt", {130, 48}, {0, 0.02f}, depth - 1);
  auto& body = e.create("Body", &slot);
  const float w = (h == 1 ? 108.0f : 104.0f) * kPx;
  auto& sprite = body.add<ff::Sprite>(tables::HeroPicture(h, 1), ff::Vec2{w, 130 * kPx}, depth);
  sprite.offset = {0, 65 * kPx};
  m.Mon_Ani = &addBodyAnimator(body, 1, 0.17f * static_cast<float>(h));
  m.Sprite_This = &sprite;
  m.PLAYEROB = &body;
  auto& grave = e.create("Grave", &slot);
  grave.add<ff::Sprite>("Grave", ff::Vec2{56, 60} * kPx, depth).offset = {0, 30 * kPx};
  grave.setActive(false);
  m.GRAVEOB = &grave;
  auto& skillPos = e.create("Skill_Pos", &slot);
  skillPos.position = {0.55f, 0.5f};
  m.Skill_Pos = &skillPos;

  auto& hp = addBar(e, slot, "Bar_Hp", 1.16f, 0.1f, "Bar_Hp", 2000);
  m.Bar_Hp = &hp.object();
  m.Bar_Red = &hp;
  auto& as = addBar(e, slot, "Bar_AS", 1.07f, 0.06f, "Bar_Gauge", 2000);
  m.Bar_AS = &as.object();
  m.Bar_Red_AS = &as;
  auto& sk = addBar(e, slot, "Bar_Skill", 1.01f, 0.05f, "Bar_Skill", 2000);
  sk.value = 0;
  m.Bar_Skill = &sk.object();

  auto& lv = e.create("Bar_Lv", &slot);
  lv.position = {0, 1.31f};
  auto& lvLabel = lv.add<ff::Label>("", 0.17f).box(0.7f);
  lvLabel.depth = 2001;
  lv.add<LevelLabel>().label = &lvLabel;
  m.Bar_Lv = &lv;

  auto& passive = e.create("POS_EFFECT_PASSIVE", &slot);
  passive.position = {0, 1.5f};

  g.PLAYEROB[static_cast<std::size_t>(h)] = &slot;
  g.PLAYEROB_TAUNTEF[static_cast<std::size_t>(h)] = &taunt;
  g.Skill_Bar[static_cast<std::size_t>(h)] = &sk.object();
  g.Player_Data[static_cast<std::size_t>(h)].MonsterNum = h + 1;
  ui.POS_EFFECT_PASSIVE[static_cast<std::size_t>(h)] = &passive;
}

void buildMonster(ff::Engine& e, Game_Script& g, ff::Object& group, int j) {
  const ff::Vec2 feet = kMonsterFeet[j];
  const int depth = 100 + static_cast<int>(feet.y);
  auto& slot = e.create("ENEMYOB_" + std::to_string(j), &group);
  slot.position = world(feet.x, feet.y);
  slot.tag = "Enemy";
  auto& c = slot.add<ff::Collider>(ff::Vec2{0.9f, 1.1f}, depth);  // the front row is tapped first
  c.offset = {0, 0.55f};
  auto& m = slot.add<MonsterScript>();
  m.PlayerBool = false;
  m.Num = j;

  auto& select = addMark(e, slot, "Sprite_Select", "Mark_Target", {120, 44}, {0, 0.02f}, depth - 1);
  auto& scaled = e.create("Scaled", &slot);
  scaled.scale = {-1, 1};
  auto& body = e.create("Body", &scaled);
  auto& sprite = body.add<ff::Sprite>("Mon_1", ff::Vec2{130, 130} * kPx, depth);
  sprite.offset = {0, 65 * kPx};
  sprite.flipX = true;  // drawn facing left already: undo the slot's mirror
  m.Mon_Ani = &addBodyAnimator(body, 1, 0.23f * static_cast<float>(j));  // +x of the mirrored slot is to the left
  m.Sprite_This = &sprite;
  m.PLAYEROB = &body;
  auto& skillPos = e.create("Skill_Pos", &slot);
  skillPos.position = {-0.55f, 0.5f};
  m.Skill_Pos = &skillPos;

  // Badges sit beside the head, clear of the bars above it (+x is the monster's back).
  auto& boss = addMark(e, scaled, "BossEF", "Mark_Boss", {48, 42}, {0.55f, 1.2f}, 2002, true);
  auto& area = addMark(e, scaled, "AllAttackEF", "Mark_Area", {48, 48}, {0.5f, 0.95f}, 2002, true);
  auto& bossArea = addMark(e, scaled, "BossEF_AllAttack", "Mark_Boss", {48, 42}, {0.55f, 1.2f}, 2002, true);
  auto& bossAreaArea = addMark(e, bossArea, "Area", "Mark_Area", {40, 40}, {0, -0.36f}, 2002, true);
  bossAreaArea.setActive(true);

  auto& hp = addBar(e, slot, "Bar_Hp", 1.16f, 0.1f, "Bar_Hp", 2000);
  m.Bar_Hp = &hp.object();
  m.Bar_Red = &hp;
  auto& as = addBar(e, slot, "Bar_AS", 1.07f, 0.06f, "Bar_Gauge", 2000);
  m.Bar_AS = &as.object();
  m.Bar_Red_AS = &as;
  auto& lv = e.create("Bar_Lv", &slot);
  lv.position = {0, 1.31f};
  auto& lvLabel = lv.add<ff::Label>("", 0.17f).box(0.7f);
  lvLabel.depth = 2001;
  lv.add<LevelLabel>().label = &lvLabel;
  m.Bar_Lv = &lv;

  const auto s = static_cast<std::size_t>(j);
  g.ENEMYOB[s] = &slot;
  g.ENEMYOB_Scale[s] = &scaled;
  g.Sprite_Select[s] = &select;
  g.ENEMYOB_BossEF[s] = &boss;
  g.ENEMYOB_AllAttackEF[s] = &area;
  g.ENEMYOB_BossEF_AllAttack[s] = &bossArea;
}

// Skill looks and kinds: the knight's heavy strike, the archer's volley of three, the mage's
// fireball on every monster, the priest's party heal and the guardian's war-cry taunt.
ff::Template skillTemplate(int h) {
  return [h](ff::Object& o) {
    static constexpr struct {
      int num;
      Skill_Script::SKILLTYPE type;
      int added;
      float size;
    } kinds[5] = {{0, Skill_Script::SKILLTYPE::NORMALATTACK, 0, 200},
                  {1, Skill_Script::SKILLTYPE::NORMALATTACK, 2, 150},
                  {2, Skill_Script::SKILLTYPE::ALLATTACK, 0, 220},
                  {3, Skill_Script::SKILLTYPE::ALLHEAL, 0, 180},
                  {4, Skill_Script::SKILLTYPE::TAUNTHEAL, 0, 180}};
    const auto& k = kinds[h];
    auto& s = o.add<Skill_Script>();
    s.Skill_Num = k.num;
    s.Skill_Type = k.type;
    s.ADDED_NUMB = k.added;
    const bool strike = k.type == Skill_Script::SKILLTYPE::NORMALATTACK;
    o.add<ff::Sprite>(strike ? "FX_Slash_" + std::to_string(h) : "Skill_" + std::to_string(h),
                      ff::Vec2{k.size, k.size} * kPx, 1500);
    if (k.type == Skill_Script::SKILLTYPE::ALLATTACK) {
      // The fireball's burst lands over the monsters' side.
      o.position = world(540, 520);
      o.add<ff::Sprite>("FX_Hit_Magic", ff::Vec2{300, 300} * kPx, 1499);
    }
    o.add<SkillFade>();
  };
}

// The exit confirmation's two answers: leave the game (the battle saves first) or stay.
void addExitButtons(ff::Engine& e, ff::Object& box, ff::Object& battle) {
  struct Answer {
    const char* name;
    const char* picture;
    const char* op;
    const char* caption;
    int text;
    float x;
  } answers[2] = {{"Btn_Leave", "Btn_Blue_On", "toexit_game", "Leave", 960, -120},
                  {"Btn_Stay", "Btn_Green_On", "tox", "Stay", 961, 120}};
  for (const Answer& a : answers) {
    auto& b = e.createUI(a.name, &box);
    b.position = {a.x, 110};
    b.add<ff::Sprite>(a.picture, ff::Vec2{200, 70}, 3002);
    b.add<ff::Collider>(ff::Vec2{200, 70}, 3100);
    b.add<ff::Button>();
    b.add<UIButtonMessageInt>(&battle, a.op, 0);
    auto& l = addUiLabel(e, b, "Label", {0, -3}, 28, ff::Align::Center, 180);
    l.text = a.caption;
    l.depth = 3003;
    l.object().add<Language_Set_Csv>().CSVNUM = a.text;
  }
}

ff::Object& addCollector(ff::Engine& e, ff::Object& field, const char* name, ff::Vec2 ref) {
  auto& o = e.create(name, &field);
  o.position = world(ref.x, ref.y);
  o.tag = "ITEMBOX";
  o.add<ff::Collider>(ff::Vec2{0.3f, 0.3f});
  return o;
}

// The dungeon tab's controller. The tab's one header line: the floor reached at the left, then the
// tickets and their cap, the countdown to the next free one and, at the right, a ticket for gems
// (a "MAX" plate in its place while the tickets are at their cap).
void addDungeonTab(ff::Engine& e) {
  auto& d = e.create("Dungeon_Script").add<Dungeon_Script>();
  // The rows' enter and sweep presses reach the tab's controller.
  auto& presses = e.context<DungeonPresses>();
  presses.todungeon = [](int mode, int stage) {
    if (Dungeon_Script::instance) Dungeon_Script::instance->todungeon(mode, stage);
  };
  presses.todungeon_pass = [](int mode, int stage) {
    if (Dungeon_Script::instance) Dungeon_Script::instance->todungeon_pass(mode, stage);
  };
  d.TabOpen = [] { return Game_Script_UI::instance && Game_Script_UI::instance->UI_State == bottom_tab::Dungeon; };
  ff::Object* ui = e.find("Game_Script_UI");
  auto* m = ui ? ui->get<Game_Script_UI>() : nullptr;
  ff::Object* page = m && m->UI_INVEN.size() > 2 ? m->UI_INVEN[2] : nullptr;
  if (!page || !m->Label_DungeonNum) return;
  const ff::Vec2 row{0, m->Label_DungeonNum->object().position.y};
  const int depth = m->Label_DungeonNum->depth;
  menu::Builder b{e};
  b.sprite(*page, "Icon_Ticket", "RaidTicket", {36, 36}, row + ff::Vec2{-86, 0}, depth);
  d.Label_Ticket = &addUiLabel(e, *page, "Label_Ticket", row + ff::Vec2{-64, 0}, 24, ff::Align::Left, 100);
  d.Label_Ticket->depth = depth;
  b.sprite(*page, "Icon_Time", "Icon_Speed", {22, 22}, row + ff::Vec2{52, 0}, depth);
  d.Label_Ticket_Time = &addUiLabel(e, *page, "Label_Ticket_Time", row + ff::Vec2{68, 0}, 22, ff::Align::Left, 92);
  d.Label_Ticket_Time->depth = depth;
  d.Label_Ticket_Time->color = ff::Color::rgb(0xb0bccb);
  auto* potions = e.findComponent<Potion_Script>();
  const auto* rules = e.findComponent<DataBaseScript>();
  if (!potions || !rules) return;
  constexpr ff::Vec2 kBuy{172, 44};
  const ff::Vec2 at = row + ff::Vec2{270, 0};
  auto& buy = b.button(*page, "BTN_RAIDTICKET_BUY", at, kBuy, &potions->object(), "buydstone_gem");
  buy.add<ff::Sprite>("Btn_Blue_On", kBuy - ff::Vec2{0, 4}, depth - 1);
  b.label(buy, "Label_Amount", {-46, -3}, 20, ff::Align::Center, ff::colors::white, depth, 60).text = "+1";
  b.sprite(buy, "Gem", "Gem", {24, 24}, {8, -2}, depth);
  b.label(buy, "Label_Price", {46, -3}, 20, ff::Align::Center, ff::colors::white, depth, 48).text =
      std::to_string(rules->PRICE_DSTONE);
  potions->BTN_RAIDTICKET_BUY = &buy;
  auto& full = b.node(*page, "BTN_RAIDTICKET_LOCK", at);
  full.add<ff::Sprite>("Btn_Gray_Off", kBuy - ff::Vec2{0, 4}, depth - 1);
  b.label(full, "Label", {0, -2}, 20, ff::Align::Center, menu::kDim, depth, kBuy.x - 12).text = "MAX";
  full.setActive(false);
  potions->BTN_RAIDTICKET_LOCK = &full;
}

}  // namespace

namespace scenes {

void setupGamePlay(ff::Engine& e) {
  addStartUpManagers(e, "GamePlay");
  e.create("FrameManager").add<FrameManager>();  // the player's frame rate ("fps")
  e.create("DataBaseScript").add<DataBaseScript>();
  e.create("Plus_Script").add<Plus_Script>();
  auto& ui = e.create("UIEF_W_Script").add<UIEF_W_Script>();
  auto& gameObject = e.create("Game_Script");
  auto& g = gameObject.add<Game_Script>();
  e.clearColor = ff::Color::rgb(0x120e14);
  e.camera().position = {0, 0};
  e.camera().halfHeight = 5;

  // The field -------------------------------------------------------------------------------
  auto& root = e.createUI("UI Root");
  auto& field = e.create("Field");
  BuildBattleFeedback(e, field, root);
  g.ANI_CAM_SHAKE = &AddCameraShake(e.create("CameraShake"));
  auto& map = e.create("OB_MAP", &field);
  AddGroundTiles(e, map, world(0, 570), 180 * kPx, 4, true, world(0, 100), 720 * kPx);
  g.OB_MAP = &map;

  auto& heroes = e.create("PlayerOb_All", &field);
  auto& monsters = e.create("EnemyOb_All", &field);
  g.PlayerOb_All = &heroes;
  g.EnemyOb_All = &monsters;
  for (int h = 0; h < 5; ++h) buildHero(e, g, ui, heroes, h);
  for (int j = 0; j < 5; ++j) buildMonster(e, g, monsters, j);
  for (int h = 0; h < 5; ++h) g.Skill_Templates[static_cast<std::size_t>(h)] = skillTemplate(h);
  ui.Text_Passive = {passiveTemplate(ff::Color::rgb(0xffe066)), passiveTemplate(ff::Color::rgb(0x9fd8ff)),
                     passiveTemplate(ff::Color::rgb(0x99ff00)), passiveTemplate(ff::Color::rgb(0xff9933))};

  // Between the two sides, above the back row's heads and below the wave banners: no fighter,
  // bar or level plate is drawn over it, lunging or boss-sized.
  auto& chest = e.create("ChestOb", &field);
  chest.position = world(352, 448);
  chest.tag = "CHEST";
  auto& cc = chest.add<ff::Collider>(ff::Vec2{0.8f, 0.7f}, 2000);  // over the fighters: a tap on it opens it
  cc.offset = {0, 0.33f};
  auto& ic = chest.add<Item_Chest>();
  auto& closed = e.create("Closed", &chest);
  closed.add<ff::Sprite>("Chest_Closed", ff::Vec2{96, 84} * kPx, 666).offset = {0, 42 * kPx};
  auto& bobC = closed.add<ff::Animator>();
  bobC.clips.push_back(bobClip(0.03f, 0.8f, 0));
  bobC.defaultClip = "Idle";
  auto& opened = e.create("Open", &chest);
  opened.add<ff::Sprite>("Chest_Open", ff::Vec2{96, 84} * kPx, 666).offset = {0, 42 * kPx};
  opened.setActive(false);
  ic.OB_CLOSE = &closed;
  ic.OB_OPEN = &opened;
  chest.setActive(false);
  g.ChestOb = &chest;

  addCollector(e, field, "POS_ITEM_EAT", {44, 50});
  addCollector(e, field, "POS_ITEM_GEM", {284, 50});
  addCollector(e, field, "POS_ITEM_BONE", {464, 50});

  // The interface -----------------------------------------------------------------------------
  auto& header = e.createUI("Header", &root);
  header.position = {360, 50};
  header.add<ff::Panel>(ff::Vec2{720, 100}, ff::Color::rgb(0x1c1620, 235), 40);
  auto& headerLine = e.createUI("Line", &header);
  headerLine.position = {0, 49};
  headerLine.add<ff::Panel>(ff::Vec2{720, 3}, ff::Color::rgb(0xc9a24a), 41);
  auto icon = [&](const char* name, const char* pic, float x) {
    auto& o = e.createUI(name, &header);
    o.position = {x - 360, 0};
    o.add<ff::Sprite>(pic, ff::Vec2{40, 40}, 50);
  };
  icon("Icon_Gold", "Coin_1000", 44);
  icon("Icon_Gem", "Gem", 284);
  icon("Icon_Bone", "Bone", 464);
  auto& hb = header.add<BattleHeader>();
  // Each counter has the room up to the next icon; past it the amount is set smaller, then abbreviated.
  hb.gold = &addUiLabel(e, header, "Label_Gold", {72 - 360, 0}, 30, ff::Align::Left, 184);
  hb.gem = &addUiLabel(e, header, "Label_Gem", {312 - 360, 0}, 30, ff::Align::Left, 124);
  hb.bone = &addUiLabel(e, header, "Label_Bone", {492 - 360, 0}, 30, ff::Align::Left, 220);
  auto& stageBox = e.createUI("Stage", &root);
  stageBox.position = {360, 128};
  stageBox.add<ff::Panel>(ff::Vec2{260, 44}, ff::Color::rgb(0x000000, 120), 40);
  hb.stage = &addUiLabel(e, stageBox, "Label_Stage", {0, 0}, 28, ff::Align::Center, 250);
  hb.stage->color = ff::Color::rgb(0xfff2c0);

  // The skill bar under the field.
  auto& bar = e.createUI("SkillBar", &root);
  bar.position = {360, 735};
  bar.add<ff::Panel>(ff::Vec2{720, 150}, ff::Color::rgb(0x221a26), 20);
  auto& barLine = e.createUI("Line", &bar);
  barLine.position = {0, -74};
  barLine.add<ff::Panel>(ff::Vec2{720, 4}, ff::Color::rgb(0xc9a24a), 21);
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    auto& b = e.createUI("Skill_" + std::to_string(h), &bar);
    b.position = {72.0f + 144.0f * static_cast<float>(h) - 360.0f, -8};
    auto& glow = e.createUI("Skill_Ef", &b);
    glow.add<ff::Sprite>("Skill_Ready_Glow", ff::Vec2{124, 124}, 22);
    auto& pulse = glow.add<ff::Tween>(ff::TweenTarget::Alpha, ff::Vec2{0.55f, 0}, ff::Vec2{1, 0}, 0.7f);
    pulse.loop = ff::TweenLoop::PingPong;
    glow.setActive(false);
    auto& iconSprite = b.add<ff::Sprite>("Skill_" + std::to_string(h), ff::Vec2{96, 96}, 23);
    iconSprite.alpha = 0.35f;
    auto& frame = e.createUI("Frame", &b);
    frame.add<ff::Sprite>("Skill_Frame", ff::Vec2{96, 96}, 24);
    b.add<ff::Collider>(ff::Vec2{110, 110});
    b.add<ff::Button>();
    b.add<UIButtonMessageInt>(&gameObject, "toskill", h);
    auto& charge = e.createUI("Slider_Skill", &b);
    charge.position = {0, 60};
    auto& pb = charge.add<ff::ProgressBar>();
    pb.size = {104, 14};
    pb.backPicture = "Bar_Back";
    pb.frontPicture = "Bar_Skill";
    pb.depth = 25;
    pb.value = 0;
    auto& time = addUiLabel(e, b, "Label_Skill_Time", {0, 0}, 34, ff::Align::Center, 90);
    time.depth = 26;
    g.Skill_Button[s] = &b;
    g.Sprite_Skill_Button[s] = &iconSprite;
    g.Skill_Ef[s] = &glow;
    g.Slider_Skill[s] = &pb;
    g.Label_Skill_Time[s] = &time;
  }

  // The lower panel belongs to the in-game menu.
  auto& lower = e.createUI("MenuPanel", &root);
  lower.position = {360, 1045};
  lower.add<ff::Panel>(ff::Vec2{720, 470}, ff::Color::rgb(0x17121a), 10);
  auto& lowerLine = e.createUI("Line", &lower);
  lowerLine.position = {0, -233};
  lowerLine.add<ff::Panel>(ff::Vec2{720, 4}, ff::Color::rgb(0x6b5330), 11);

  // The fade between waves, over the field only.
  auto& fade = e.createUI("BlackAni", &root);
  fade.position = {360, 380};
  fade.add<ff::Panel>(ff::Vec2{720, 560}, ff::Color::rgb(0x000000), 700);
  fade.alpha = 0;
  auto& fadeAni = fade.add<ff::Animator>();
  fadeAni.clips = {{"Clear", 1, true, [](ff::Object& o, float) { o.alpha = 0; }, true},
                   {"FADE1", 0.5f, false, [](ff::Object& o, float t) { o.alpha = std::min(1.0f, t / 0.5f); }, true},
                   {"FADE2", 0.5f, false, [](ff::Object& o, float t) { o.alpha = std::max(0.0f, 1 - t / 0.5f); }, true}};
  fadeAni.triggers = {{"FADE1", "FADE1"}, {"FADE2", "FADE2"}};
  fadeAni.defaultClip = "Clear";
  g.BlackAni = &fadeAni;

  // Popups: 2 pause, 5 statistics, 8 exit confirmation (the others come with the options).
  // English until the scene starts, when the table of the player's language is there to read.
  auto translated = [](ff::Label& l, int text) { l.object().add<Language_Set_Csv>().CSVNUM = text; };
  auto popup = [&](int index, const char* title, int text) {
    auto& p = e.createUI("UI_POPUP_" + std::to_string(index), &root);
    p.position = {360, 640};
    // The battle dimmed behind an opaque body: numbers flying behind never show through the texts.
    p.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 170), 3000);
    auto& box = e.createUI("Box", &p);
    box.add<ff::Sprite>("Popup_Body", ff::Vec2{520, 360}, 3001);
    auto& t = e.createUI("Title", &box);
    t.position = {0, -130};
    auto& tl = t.add<ff::Label>(title, 36).box(480);
    tl.depth = 3002;
    translated(tl, text);
    tl.color = ff::Color::rgb(0xffe9a8);
    p.setActive(false);
    g.UI_POPUP[static_cast<std::size_t>(index)] = &p;
    return &box;
  };
  g.UI_POPUP[0] = &e.createUI("UI_POPUP_0", &root);
  popup(2, "Paused", 921);
  auto* stats = popup(5, "Records", 939);
  // In the order SetInforData fills the values.
  static const char* statNames[6] = {"Rebirths", "Best floor", "Play time", "Monsters defeated", "Floors cleared",
                                     "Rewards claimed"};
  for (int i = 0; i < 6; ++i) {
    auto& n = addUiLabel(e, *stats, statNames[i], {-200, -70.0f + 36.0f * static_cast<float>(i)}, 26, ff::Align::Left, 250);
    n.text = statNames[i];
    translated(n, 940 + i);
    n.depth = 3002;
    auto& v = addUiLabel(e, *stats, "Value", {200, -70.0f + 36.0f * static_cast<float>(i)}, 26, ff::Align::Right, 140);
    v.depth = 3002;
    g.Label_Infor[static_cast<std::size_t>(i)] = &v;
  }
  auto* exitBox = popup(8, "Leave the battle?", 946);
  auto& hint = addUiLabel(e, *exitBox, "Hint", {0, 20}, 26, ff::Align::Center, 480, 2);
  hint.text = "Your heroes keep their progress.";
  translated(hint, 947);
  hint.depth = 3002;
  addExitButtons(e, *exitBox, gameObject);

  // The game services live for the whole run; the battle signs in when it starts.
  GPC_SaveLoad::Instance();
  SocialManager::Instance();
  e.create("Google_Login_Auto").add<Google_Login_Auto>();

  // The in-game menu fills the screen below the field.
  BuildInGameMenu(e, root);
  addDungeonTab(e);
  addSaveNotice(e, root);
  addLobbyJumpPage(e);
  menu::BuildAwayPanel(e, root);
}

}  // namespace scenes
