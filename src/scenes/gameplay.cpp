// "GamePlay": the stage battle. The field fills the upper part of the portrait screen (heroes on
// the left facing right, monsters on the right facing left), the header shows the purse and the
// stage, the skill bar sits under the field and the lower panel is left to the in-game menu.
#include <algorithm>
#include <string>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "battle/pickups.hpp"
#include "battle/plus_script.hpp"
#include "battle/potion_script.hpp"
#include "battle/skill_script.hpp"
#include "battle/uief_w_script.hpp"
#include "boss/dungeon_script.hpp"
#include "flow/menu_builder.hpp"
#include "flow/relays.hpp"
#include "platform/widgets.hpp"
#include "record/gpc_save_load.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/fight_scene_parts.hpp"
#include "scenes/forecast_run.hpp"
#include "scenes/lobby_jumps.hpp"
#include "scenes/save_notice.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "screens/automation.hpp"
#include "screens/away_panel.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/in_game_menu.hpp"
#include "screens/upgrade_rows.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace {

using scenes::fight::addTextLabel;
using scenes::fight::addUiLabel;
using scenes::fight::kPx;
using scenes::fight::world;

// The zoomed views look at the upper part of the field, so the field stands high: one shift
// raises the fighters, the chest and the collectors their coins fly to alike. A kill's coins fly
// from the monster's slot to a collector, so the two move together and every coin takes the
// flight it always took.
constexpr float kRise = -150;
ff::Vec2 raised(float x, float y) { return {x, y + kRise}; }

// Feet of the five heroes in reference pixels, in two staggered rows far enough apart that no
// level plate or bar meets another, level with the monsters' rows and inside the default zoom's
// view; the guardian in front and the mage at the back. The monsters stand in their own two
// rows, the middle of the front row kept for slot 2, where every stage table puts its boss.
// Badges sit beside a monster's head, clear of the bars above it. The ground reaches from the
// fighters' feet down to the skill bar.
const scenes::fight::FightLayout kLayout{
    .heroFeet = {{raised(266, 586), raised(186, 586), raised(146, 652), raised(226, 652), raised(306, 652)}},
    .monsterFeet = {{raised(452, 586), raised(654, 586), raised(556, 646), raised(430, 652), raised(664, 652)}},
    .heroWidth = {104, 108, 104, 104, 104},
    .heroHeight = 130,
    .barWidth = 0.5f,
    .passiveY = 1.5f,
    .monsterPicture = "Mon_1",
    .monsterSize = 130,
    .bossMarkAt = {0.55f, 1.2f},
    .areaMarkAt = {0.5f, 0.95f},
    .monsterHpY = 1.16f,
    .monsterGaugeY = 1.07f,
    .monsterGrave = false,
    .levelPlates = true,
    .heroSkillBars = true,
    .looksOnlyClips = true,
    .groundLeft = world(-200, 570 + kRise),
    .farLeft = world(0, 100 + kRise),
    .groundTile = 560,
    .groundTiles = 2,
};

// The player's language text, or the English one while no table is loaded (bare test scenes).
std::string Text(int n, const char* fallback) {
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return fallback;
}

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

// The exit confirmation's two answers: leave the game (the battle saves first) or stay.
void addExitButtons(ff::Engine& e, ff::Object& box, ff::Object& battle, float y) {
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
    b.position = {a.x, y};
    b.add<ff::Sprite>(a.picture, ff::Vec2{200, 70}, 3002);
    b.add<ff::Collider>(ff::Vec2{200, 70}, 3100);
    b.add<ff::Button>();
    b.add<UIButtonMessageInt>(&battle, a.op, 0);
    addTextLabel(e, b, "Label", {0, -3}, 28, ff::Align::Center, 180, a.caption, a.text, 3003);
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
  fight::addFightManagers(e);
  e.create("Plus_Script").add<Plus_Script>();
  auto& ui = e.create("UIEF_W_Script").add<UIEF_W_Script>();
  auto& gameObject = e.create("Game_Script");
  auto& g = gameObject.add<Game_Script>();

  // The field -------------------------------------------------------------------------------
  const fight::FightField fightField = fight::buildFightField<MonsterScript>(e, g, ui, kLayout);
  ff::Object& root = *fightField.root;
  ff::Object& field = *fightField.field;
  g.OB_MAP = fightField.map;
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    g.Skill_Bar[s] = &fightField.hero[s].skill->object();
    g.Skill_Templates[s] = fight::skillTemplate<Skill_Script>(h, world(raised(540, 520).x, raised(540, 520).y));
  }

  // Between the two sides, above the back row's heads and below the wave banners: no fighter,
  // bar or level plate is drawn over it, lunging or boss-sized.
  auto& chest = e.create("ChestOb", &field);
  chest.position = world(raised(352, 448).x, raised(352, 448).y);
  chest.tag = "CHEST";
  auto& cc = chest.add<ff::Collider>(ff::Vec2{0.8f, 0.7f}, 2000);  // over the fighters: a tap on it opens it
  cc.offset = {0, 0.33f};
  auto& ic = chest.add<Item_Chest>();
  auto& closed = e.create("Closed", &chest);
  closed.add<ff::Sprite>("Chest_Closed", ff::Vec2{96, 84} * kPx, 666).offset = {0, 42 * kPx};
  auto& bobC = closed.add<ff::Animator>();
  bobC.clips.push_back(fight::bobClip(0.03f, 0.8f, 0, true));
  bobC.defaultClip = "Idle";
  auto& opened = e.create("Open", &chest);
  opened.add<ff::Sprite>("Chest_Open", ff::Vec2{96, 84} * kPx, 666).offset = {0, 42 * kPx};
  opened.setActive(false);
  ic.OB_CLOSE = &closed;
  ic.OB_OPEN = &opened;
  chest.setActive(false);
  g.ChestOb = &chest;

  addCollector(e, field, "POS_ITEM_EAT", raised(44, 50));
  addCollector(e, field, "POS_ITEM_GEM", raised(284, 50));
  addCollector(e, field, "POS_ITEM_BONE", raised(464, 50));

  // The interface -----------------------------------------------------------------------------
  auto& header = fight::addLinedPanel(e, root, "Header", {360, 50}, {720, 100}, ff::Color::rgb(0x1c1620, 235), 40, 49,
                                      3, ff::Color::rgb(0xc9a24a));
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
  auto& bar = fight::addLinedPanel(e, root, "SkillBar", {360, 735}, {720, 150}, ff::Color::rgb(0x221a26), 20, -74, 4,
                                   ff::Color::rgb(0xc9a24a));
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    auto& b = e.createUI("Skill_" + std::to_string(h), &bar);
    b.position = {fight::skillButtonX(h), -8};
    auto& glow = fight::addSkillGlow(e, b, 124);
    auto& iconSprite = b.add<ff::Sprite>("Skill_" + std::to_string(h), ff::Vec2{96, 96}, 23);
    iconSprite.alpha = 0.35f;
    fight::addSkillFrame(e, b, 96);
    b.add<ff::Collider>(ff::Vec2{110, 110});
    b.add<ff::Button>();
    b.add<UIButtonMessageInt>(&gameObject, "toskill", h);
    auto& pb = fight::addSkillCharge(e, b, "Slider_Skill", 60, {104, 14});
    auto& time = addUiLabel(e, b, "Label_Skill_Time", {0, 0}, 34, ff::Align::Center, 90);
    time.depth = 26;
    g.Skill_Button[s] = &b;
    g.Sprite_Skill_Button[s] = &iconSprite;
    g.Skill_Ef[s] = &glow;
    g.Slider_Skill[s] = &pb;
    g.Label_Skill_Time[s] = &time;
  }

  // The lower panel belongs to the in-game menu.
  fight::addLinedPanel(e, root, "MenuPanel", {360, 1045}, {720, 470}, ff::Color::rgb(0x17121a), 10, -233, 4,
                       ff::Color::rgb(0x6b5330));

  // The fade between waves, over the field only.
  auto& fade = e.createUI("BlackAni", &root);
  fade.position = {360, 380};
  fade.add<ff::Panel>(ff::Vec2{720, 560}, ff::Color::rgb(0x000000), 700);
  fade.alpha = 0;
  auto& fadeAni = fade.add<ff::Animator>();
  fadeAni.clips = {
      {"Clear", 1, true, [](ff::Object& o, float) { o.alpha = 0; }, true},
      {"FADE1", 0.5f, false, [](ff::Object& o, float t) { o.alpha = std::min(1.0f, t / 0.5f); }, true},
      {"FADE2", 0.5f, false, [](ff::Object& o, float t) { o.alpha = std::max(0.0f, 1 - t / 0.5f); }, true}};
  fadeAni.triggers = {{"FADE1", "FADE1"}, {"FADE2", "FADE2"}};
  fadeAni.defaultClip = "Clear";
  g.BlackAni = &fadeAni;

  // Popups: 2 pause, 5 statistics, 8 exit confirmation (the others come with the options).
  // English until the scene starts, when the table of the player's language is there to read.
  using fight::translated;
  // Each box is as tall as what it holds, its title the same way below its top edge.
  auto popup = [&](int index, const char* title, int text, float height) {
    auto& box = fight::addPopupBody(e, root, "UI_POPUP_" + std::to_string(index), {520, height}, false);
    auto& p = *box.parent();
    auto& t = e.createUI("Title", &box);
    t.position = {0, 50 - height / 2};
    auto& tl = t.add<ff::Label>(title, 36).box(480);
    tl.depth = 3002;
    translated(tl, text);
    tl.color = ff::Color::rgb(0xffe9a8);
    p.setActive(false);
    g.UI_POPUP[static_cast<std::size_t>(index)] = &p;
    return &box;
  };
  g.UI_POPUP[0] = &e.createUI("UI_POPUP_0", &root);
  // The pause holds the whole battle still (Pause_Hold); a tap anywhere goes on.
  auto* paused = popup(2, "Paused", 1900, 360);
  auto& pauseCover = *paused->parent();
  pauseCover.add<ff::Collider>(ff::Vec2{720, 1280}, 3000);
  pauseCover.add<UIButtonMessageInt>(&gameObject, "tox", 0);
  e.createUI("Icon", paused).add<ff::Sprite>("Icon_Pause", ff::Vec2{110, 110}, 3002);
  addTextLabel(e, *paused, "Hint", {0, 115}, 26, ff::Align::Center, 470, "Tap or press Space to go on", 1901, 3002, 2);
  auto* stats = popup(5, "Records", 939, 360);
  // In the order SetInforData fills the values.
  static const char* statNames[6] = {"Rebirths",          "Best floor",     "Play time",
                                     "Monsters defeated", "Floors cleared", "Rewards claimed"};
  for (int i = 0; i < 6; ++i) {
    addTextLabel(e, *stats, statNames[i], {-200, -70.0f + 36.0f * static_cast<float>(i)}, 26, ff::Align::Left, 250,
                 statNames[i], 940 + i, 3002);
    auto& v = addUiLabel(e, *stats, "Value", {200, -70.0f + 36.0f * static_cast<float>(i)}, 26, ff::Align::Right, 140);
    v.depth = 3002;
    g.Label_Infor[static_cast<std::size_t>(i)] = &v;
  }
  auto* exitBox = popup(8, "Leave the battle?", 946, 290);
  addTextLabel(e, *exitBox, "Hint", {0, -22}, 26, ff::Align::Center, 480, "Your heroes keep their progress.", 947, 3002,
               2);
  addExitButtons(e, *exitBox, gameObject, 75);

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
  // The switches the player earned play the battle beside the taps.
  e.create("Automation").add<Automation>();
  e.context<forecast::Runner>().play = &PlayForecast;
}

}  // namespace scenes
