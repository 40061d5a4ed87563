// "BossPlay": the boss fight. The header shows the fight's soul stones and potions beside the
// record's gems, bones and gold; under it the dungeon's title and the party damage; then the
// field (heroes left, the dungeon's monsters right, in the dungeon's colour), the switches, the
// skill bar and the five hero rows with health, potion button and grave. The pause, revival,
// clear and fail screens lie over it.
#include <algorithm>
#include <string>

#include "battle/reward_offers.hpp"
#include "battle/uief_w_script.hpp"
#include "boss/boss_skills.hpp"
#include "boss/gamescript_boss.hpp"
#include "boss/monster_script_bossmode.hpp"
#include "flow/relays.hpp"
#include "platform/widgets.hpp"
#include "scenes/fight_scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace {

using scenes::fight::addTextLabel;
using scenes::fight::addUiLabel;
using scenes::fight::kPx;
using scenes::fight::translated;
using scenes::fight::world;

// Feet of the heroes and the monsters, in reference pixels: two staggered rows a side, far
// enough apart that no bar meets another, and all of it inside the nearest zoom's view (the
// middle 452 pixels of the widest one, between the title and the option buttons). The ground
// reaches from the feet down under the option buttons.
const scenes::fight::FightLayout kLayout{
    .heroFeet = {{{280, 420}, {216, 420}, {184, 488}, {248, 488}, {312, 488}}},
    .monsterFeet = {{{440, 420}, {504, 420}, {472, 488}, {408, 488}, {536, 488}}},
    .heroWidth = {84, 84, 84, 84, 84},
    .heroHeight = 104,
    .barWidth = 0.47f,
    .passiveY = 1.16f,
    .monsterPicture = "Mon_51",
    .monsterSize = 104,
    .bossMarkAt = {0.44f, 0.96f},
    .areaMarkAt = {0.4f, 0.76f},
    .monsterHpY = 0.95f,
    .monsterGaugeY = 0.86f,
    .monsterGrave = true,
    .levelPlates = false,
    .heroSkillBars = false,
    .looksOnlyClips = false,
    .groundLeft = world(-200, 400),
    .farLeft = world(0, -140),
    .groundTile = 560,
    .groundTiles = 2,
};

// One object carries the picture, the tap area and the message, so moving or hiding it takes all
// three along. op is plain text that the compiler does not check against the target, so it has to
// match what the target answers to; arg travels with it, such as the hero's index for skills and
// potions.
ff::Object& button(ff::Engine& e, ff::Object& parent, const std::string& name, ff::Object& target, const char* op,
                   int arg, ff::Vec2 at, ff::Vec2 size, const char* picture, int depth) {
  auto& b = e.createUI(name, &parent);
  b.position = at;
  b.add<ff::Sprite>(picture, size, depth);
  // A fixed 100 above the picture keeps the tap areas in the same order as the pictures: a popup's
  // button at 3002 gets 3102, a skill button at 23 gets 123.
  b.add<ff::Collider>(size, depth + 100);
  b.add<ff::Button>();
  b.add<UIButtonMessageInt>(&target, op, arg);
  return b;
}

// The text hangs under the button, so it moves and hides with it. Callers pass a depth two above
// the button's picture (32 over 30, 3004 over 3002), or the picture would not lie clearly below
// its text.
ff::Label& caption(ff::Engine& e, ff::Object& b, const char* english, int text, float width, float size, int depth) {
  return addTextLabel(e, b, "Label", {0, -2}, size, ff::Align::Center, width, english, text, depth);
}

// The intro banner: slides in, holds, fades.
class BossBanner : public ff::Component {
 public:
  // t_ adds up the frame times and the whole look follows from it, so a long frame skips ahead
  // instead of stretching the show.
  void update(float dt) override {
    t_ += dt;
    // Runs from 0 to 1 in the first 0.35 s and stays there. At 0.175 s it is 0.5, which gives a
    // scale of 0.8 and half opacity.
    const float in = std::min(1.0f, t_ / 0.35f);
    object().scale = {0.6f + 0.4f * in, 0.6f + 0.4f * in};
    // Full until 2.4 s, then down to 0 over 0.6 s: 0.5 at 2.7 s. The max keeps the frame that
    // passes 3 s from going below 0.
    object().alpha = t_ < 2.4f ? in : std::max(0.0f, 1 - (t_ - 2.4f) / 0.6f);
    // By now the alpha is 0, so the banner is removed without a visible jump.
    if (t_ > 3.0f) object().destroy();
  }

 private:
  float t_ = 0;
};

// Returns a recipe, not an object: the lambda fills whatever object it is given when the banner is
// spawned. It captures nothing and asks for the current engine at that moment, so it holds no
// reference to the engine the scene was set up in.
ff::Template bossBanner() {
  return [](ff::Object& o) {
    // Depths 3500 to 3502 put the banner above the popups' contents, which use 3002 to 3004.
    o.add<ff::Panel>(ff::Vec2{600, 110}, ff::Color::rgb(0x2a0c10, 235), 3500);
    auto& line = ff::Engine::current().createUI("Line", &o);
    line.position = {0, 52};
    line.add<ff::Panel>(ff::Vec2{600, 4}, ff::Color::rgb(0xc9a24a), 3501);
    auto& t = ff::Engine::current().createUI("Text", &o);
    auto& l = t.add<ff::Label>("BOSS BATTLE!", 52);
    l.box(560);
    l.depth = 3502;
    l.color = ff::Color::rgb(0xff5a4a);
    translated(l, 1213);
    o.add<BossBanner>();
  };
}

// A popup body over the dimmed fight, as the battle's; the fight below takes no taps.
ff::Object& popup(ff::Engine& e, ff::Object& root, const char* name, ff::Vec2 size) {
  auto& box = scenes::fight::addPopupBody(e, root, name, size, true);
  // The body's parent is the whole screen, dimming included, so that is what is switched off.
  // Callers fill the returned body while it is hidden and hand parent() to the fight, which has to
  // switch the parent, not the body.
  box.parent()->setActive(false);
  return box;
}

}  // namespace

namespace scenes {

// Builds the scene's objects and hands the ones that change during the fight to two components by
// pointer: Gamescript_Boss for the fight and its screens, Potion_Boss_Script for health, graves
// and potion buttons. The taps go the other way, as messages to the object carrying the component.
// A part added here stays still unless its pointer is stored in one of them.
void setupBossPlay(ff::Engine& e) {
  fight::addFightManagers(e);
  auto& ui = e.create("UIEF_W_Script").add<UIEF_W_Script>();
  auto& gameObject = e.create("Gamescript_Boss");
  auto& g = gameObject.add<Gamescript_Boss>();
  e.create("InGameBgm_Boss").add<InGameBgm_Boss>();
  // The reward offers: the clear's doubling is offer 8, noted and counted like every other.
  auto& offers = e.create("OrbitAds_Corvalune");
  offers.add<FullAD_Ingame>();
  offers.add<OrbitAds_Corvalune>();

  // The shared builder makes the field from kLayout with this mode's monster class. The interface
  // below hangs under root; things standing in the battle, such as the chest, hang under field.
  const fight::FightField fightField = fight::buildFightField<MonsterScript_bossmode>(e, g, ui, kLayout);
  ff::Object& root = *fightField.root;
  ff::Object& field = *fightField.field;
  g.UIRoot = &root;
  // Only the height is wanted, so the x given to world does not matter.
  g.FieldMiddleY = world(0, 520).y;
  // One skill template per hero, all at the same spot: x 472 is midway between the monsters at 440
  // and 504.
  for (int h = 0; h < 5; ++h)
    g.Ob_Skill[static_cast<std::size_t>(h)] = fight::skillTemplate<Skill_Script_boss>(h, world(472, 440));
  // Only the template is stored; no banner exists until one is made from it.
  g.UI_BOSS_OUT = bossBanner();

  auto& chest = e.create("OB_CHEST", &field);
  // A field object, so its place goes through world and its size is scaled by kPx, unlike the
  // interface parts below, which use plain reference pixels. The offset of 35 is half the
  // picture's height of 70; change the two together.
  chest.position = world(360, 330);
  chest.add<ff::Sprite>("Chest_Open", ff::Vec2{80, 70} * kPx, 1666).offset = {0, 35 * kPx};
  chest.setActive(false);
  g.OB_CHEST = &chest;

  // The header: the fight's soul stones and potions (with their caps), gems, bones, gold.
  auto& header = fight::addLinedPanel(e, root, "Header", {360, 48}, {720, 96}, ff::Color::rgb(0x1c1620, 235), 40, 47, 3,
                                      ff::Color::rgb(0xc9a24a));
  // One header entry: x is the icon's middle in screen pixels, width the box of the count beside
  // it.
  struct Counter {
    const char* icon;
    const char* picture;
    const char* label;
    float x, width;
  };
  // Each box ends a little before the next icon, the last one inside the screen's margin; the
  // counts with their caps and the gold get the wide boxes.
  constexpr Counter counters[5] = {{"Icon_Soulstone", "SoulStone", "Label_Soulstone", 24, 104},
                                   {"Icon_Potion", "Potion", "Label_Potion", 172, 104},
                                   {"Icon_Gem", "Gem", "Label_Gem", 320, 78},
                                   {"Icon_Bone", "Bone", "Label_Bone", 442, 96},
                                   {"Icon_Gold", "Coin_1000", "Label_Gold", 582, 108}};
  ff::Label* labels[5] = {};
  for (int i = 0; i < 5; ++i) {
    const Counter& c = counters[i];
    auto& icon = e.createUI(c.icon, &header);
    // The header's middle is at 360 and children are placed from it, so 360 comes off each screen
    // x: the first icon at 24 becomes -336.
    icon.position = {c.x - 360, -8};
    icon.add<ff::Sprite>(c.picture, ff::Vec2{36, 36}, 50);
    // The count starts 22 right of the icon's middle. The first runs from 46 to 150, and the next
    // icon, 36 wide around 172, starts at 154; the gold's box ends at 712 of 720.
    labels[i] = &addUiLabel(e, header, c.label, {c.x + 22 - 360, -8}, 26, ff::Align::Left, c.width);
  }
  // The indexes follow the order of counters, as do the two caps below; reordering that table
  // means changing these lines too.
  g.Label_Soulstone = labels[0];
  g.Label_Potion = labels[1];
  g.Label_Gem = labels[2];
  g.Label_Bone = labels[3];
  g.Label_Gold = labels[4];
  // 74 right of the icon is the middle of the count's box (24 + 74 = 98, halfway from 46 to 150),
  // so the cap sits centred under its count.
  g.Label_Max_Soulstone =
      &addUiLabel(e, header, "Label_Max_Soulstone", {counters[0].x + 74 - 360, 28}, 18, ff::Align::Center, 120);
  g.Label_Max_Potion =
      &addUiLabel(e, header, "Label_Max_Potion", {counters[1].x + 74 - 360, 28}, 18, ff::Align::Center, 120);
  g.Label_Max_Soulstone->color = g.Label_Max_Potion->color = ff::Color::rgb(0xb0a890);

  auto& titleBox = e.createUI("Title", &root);
  titleBox.position = {360, 136};
  titleBox.add<ff::Panel>(ff::Vec2{440, 72}, ff::Color::rgb(0x000000, 130), 40);
  g.Label_DungeonNumb = &addUiLabel(e, titleBox, "Label_DungeonNumb", {0, -14}, 32, ff::Align::Center, 420);
  g.Label_Dps = &addUiLabel(e, titleBox, "Label_Dps", {0, 20}, 20, ff::Align::Center, 420);
  g.Label_Dps->color = ff::Color::rgb(0xfff2c0);

  // The game panel: pause and the three switches under the field.
  auto& game = e.createUI("UI_GAME", &root);
  // UI_GAME holds the pause button and not the switches, so turning it off leaves those in place.
  // It has no position of its own, so the button is placed in root's coordinates, at the same
  // height of 696 as the options strip.
  g.UI_GAME = &game;
  auto& options = e.createUI("Options", &root);
  options.position = {360, 696};
  options.add<ff::Panel>(ff::Vec2{720, 64}, ff::Color::rgb(0x1a141e, 230), 20);
  caption(e, button(e, game, "Btn_Pause", gameObject, "topause", 0, {64, 696}, {104, 52}, "Btn_Gray_Off", 30), "Pause",
          1214, 96, 22, 32);
  auto& autoBtn =
      button(e, options, "BTN_AUTOSKILL", gameObject, "toautoskill", 0, {-120, 0}, {150, 52}, "Btn_Gray_Off", 30);
  caption(e, autoBtn, "Auto skill", 1210, 140, 22, 32);
  g.BTN_AUTOSKILL = &autoBtn;
  // The picture that button() put on the same object, handed over so the fight can change it
  // without looking it up.
  g.Sprite_AutoSkill_Btn = autoBtn.get<ff::Sprite>();
  auto& spd = button(e, options, "Btn_Spd", gameObject, "tospd", 0, {50, 0}, {150, 52}, "Btn_Gray_Off", 30);
  // Two labels instead of one caption, because the value changes and the word does not. The word's
  // box runs from -69 to 17 and the value's from 20 to 72, inside the button's half width of 75; a
  // longer word needs both moved.
  addTextLabel(e, spd, "Word", {-26, -2}, 20, ff::Align::Center, 86, "Speed", 1211, 32);
  g.Label_Spd = &addUiLabel(e, spd, "Label_Spd", {46, -2}, 22, ff::Align::Center, 52, 1, 32);
  g.Sprite_Spd_Btn = spd.get<ff::Sprite>();
  auto& cam = button(e, options, "Btn_Cam", gameObject, "tocam", 0, {220, 0}, {150, 52}, "Btn_Gray_Off", 30);
  addTextLabel(e, cam, "Word", {-20, -2}, 20, ff::Align::Center, 96, "Zoom", 1212, 32);
  g.Label_Cam = &addUiLabel(e, cam, "Label_Cam", {52, -2}, 22, ff::Align::Center, 36, 1, 32);
  g.Sprite_Btn_Cam = cam.get<ff::Sprite>();
  // An empty object without picture or tap area, off at the start; it gives the fight something to
  // switch.
  auto& waitPanel = e.createUI("UI_WAIT", &root);
  waitPanel.setActive(false);
  g.UI_WAIT = &waitPanel;

  // The skill bar.
  auto& bar = fight::addLinedPanel(e, root, "SkillBar", {360, 790}, {720, 124}, ff::Color::rgb(0x221a26), 20, -61, 3,
                                   ff::Color::rgb(0xc9a24a));
  // h is at once the place in the bar, the picture's number, the index into the fight's arrays and
  // the argument sent with "toskill", so these must keep the same order.
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    auto& b = button(e, bar, "Skill_" + std::to_string(h), gameObject, "toskill", h, {fight::skillButtonX(h), -10},
                     {84, 84}, ("Skill_" + std::to_string(h)).c_str(), 23);
    auto& glow = fight::addSkillGlow(e, b, 110);
    fight::addSkillFrame(e, b, 84);
    g.Skill_Bar[s] = &fight::addSkillCharge(e, b, "Skill_Bar", 50, {96, 12});
    g.Skill_Ef[s] = &glow;
    g.Skill_Icon[s] = b.get<ff::Sprite>();
  }

  // The hero rows: rank frame and portrait, name and plus level, health bars, potion button.
  auto& panel = e.createUI("HeroPanel", &root);
  // 428 high around 1066, so it starts at 852, exactly where the skill bar ends (790 + 62).
  panel.position = {360, 1066};
  panel.add<ff::Panel>(ff::Vec2{720, 428}, ff::Color::rgb(0x17121a), 10);
  // The potion component sits on the panel itself, which is why the potion buttons target panel
  // and not gameObject.
  auto& potions = panel.add<Potion_Boss_Script>();
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    // Rows 76 high every 84 leave gaps of 8. Their middles run from -170 to 166, so the five reach
    // from -208 to 204 and fit the panel's 214 either way.
    const float y = -170.0f + 84.0f * static_cast<float>(h);
    auto& row = e.createUI("Hero_" + std::to_string(h), &panel);
    row.position = {0, y};
    row.add<ff::Panel>(ff::Vec2{700, 76}, ff::Color::rgb(0x241c2a), 11);
    auto& frameBg = e.createUI("Sprite_Flame_bg_Character", &row);
    frameBg.position = {-310, 0};
    // The frame picture is used twice around the portrait: faint at depth 12 behind it and full at
    // 14 in front. The grave at 15 covers all three when it is switched on.
    g.Sprite_Flame_bg_Character[s] = &frameBg.add<ff::Sprite>("Skill_Frame", ff::Vec2{70, 70}, 12);
    g.Sprite_Flame_bg_Character[s]->alpha = 0.35f;
    auto& portrait = e.createUI("Sprite_Hero", &row);
    portrait.position = {-310, 0};
    g.Sprite_Hero[s] = &portrait.add<ff::Sprite>(tables::HeroPicture(h, 1), ff::Vec2{52, 64}, 13);
    auto& frame = e.createUI("Sprite_Flame_Character", &row);
    frame.position = {-310, 0};
    g.Sprite_Flame_Character[s] = &frame.add<ff::Sprite>("Skill_Frame", ff::Vec2{70, 70}, 14);
    auto& grave = e.createUI("UI_OB_HERO_GRAVE", &row);
    grave.position = {-310, 0};
    grave.add<ff::Sprite>("Grave", ff::Vec2{44, 48}, 15);
    grave.setActive(false);
    potions.UI_OB_GRAVE[s] = &grave;
    g.Label_Hero_Name[s] = &addUiLabel(e, row, "Label_Hero_Name", {-262, -16}, 24, ff::Align::Left, 150);
    g.Label_Hero_Plus[s] = &addUiLabel(e, row, "Label_Hero_Plus", {-262, 18}, 20, ff::Align::Left, 150);
    g.Label_Hero_Plus[s]->color = ff::Color::rgb(0xffe066);
    // Makes one of two bars lying exactly on each other, so place and size are set once for both.
    auto hpBar = [&](const char* name, const char* front, int depth) -> ff::ProgressBar& {
      auto& o = e.createUI(name, &row);
      o.position = {90, 12};
      auto& pb = o.add<ff::ProgressBar>();
      pb.size = {300, 18};
      // The depth also tells which bar is the lower one. Only that one gets a background; a
      // background on the upper bar would hide the lower bar's gauge.
      pb.backPicture = depth == 12 ? "Bar_Back" : "";
      pb.frontPicture = front;
      pb.depth = depth;
      pb.value = 0;
      return pb;
    };
    // The lower bar shows wherever its value is larger than that of the health bar in front of it.
    potions.BAR_HP_after[s] = &hpBar("BAR_HP_after", "Bar_Gauge", 12);
    potions.BAR_HP[s] = &hpBar("BAR_HP", "Bar_Hp", 13);
    potions.Label_Hp[s] = &addUiLabel(e, row, "Label_Hp", {90, -18}, 22, ff::Align::Center, 296);
    // The message carries the hero's index, the same h that the component's arrays are filled by.
    auto& potion = button(e, row, "Btn_Potion", panel, "eat_potion", h, {296, 0}, {72, 64}, "Btn_Green_On", 12);
    auto& potionIcon = e.createUI("Icon", &potion);
    potionIcon.add<ff::Sprite>("Potion", ff::Vec2{40, 40}, 14);
    potions.Sprite_P_Btn[s] = potion.get<ff::Sprite>();
  }

  // Pause: carry on, or give up (the potions and soul stones used so far stay used).
  auto& pause = popup(e, root, "UI_PAUSE", {520, 300});
  g.UI_PAUSE = pause.parent();
  addTextLabel(e, pause, "Title", {0, -96}, 36, ff::Align::Center, 480, "Paused", 1900, 3002).color =
      ff::Color::rgb(0xffe9a8);
  // The revival's Close button sends the same "tox" with the same 0, so the receiver cannot tell
  // the two screens apart by the message.
  caption(e, button(e, pause, "Btn_Continue", gameObject, "tox", 0, {-120, 60}, {200, 70}, "Btn_Green_On", 3002),
          "Continue", 1200, 180, 28, 3004);
  // Giving up sends "toexit_save", while the clear and fail screens leave with "toexit"; keep the
  // two apart when moving buttons.
  caption(e, button(e, pause, "Btn_GiveUp", gameObject, "toexit_save", 0, {120, 60}, {200, 70}, "Btn_Blue_On", 3002),
          "Give up", 1201, 180, 28, 3004);

  // Revival: one soul stone brings the hero back.
  auto& revive = popup(e, root, "UI_RECOVERY", {520, 320});
  g.UI_RECOVERY = revive.parent();
  addTextLabel(e, revive, "Title", {0, -104}, 34, ff::Align::Center, 480, "Revive this hero?", 1202, 3002).color =
      ff::Color::rgb(0xffe9a8);
  auto& stone = e.createUI("Icon", &revive);
  stone.position = {-120, -30};
  stone.add<ff::Sprite>("SoulStone", ff::Vec2{48, 48}, 3002);
  addTextLabel(e, revive, "Cost", {30, -30}, 26, ff::Align::Center, 260, "1 soul stone", 1203, 3002);
  // The argument is 0, not a hero's number, so the fight itself has to know which hero the screen
  // was opened for.
  caption(e, button(e, revive, "Btn_Revive", gameObject, "recoveryend", 0, {-120, 80}, {200, 70}, "Btn_Green_On", 3002),
          "Revive", 1204, 180, 28, 3004);
  caption(e, button(e, revive, "Btn_Close", gameObject, "tox", 0, {120, 80}, {200, 70}, "Btn_Blue_On", 3002), "Close",
          1205, 180, 28, 3004);

  // Clear: the reward, and its double once granted.
  auto& clear = popup(e, root, "UI_CLEAR", {560, 470});
  g.UI_CLEAR = clear.parent();
  g.Label_DungeonNumb_Clear =
      &addUiLabel(e, clear, "Label_DungeonNumb_Clear", {0, -180}, 36, ff::Align::Center, 520, 1, 3002);
  addTextLabel(e, clear, "Reward", {0, -124}, 26, ff::Align::Center, 480, "Reward", 1206, 3002).color =
      ff::Color::rgb(0xd8d0c0);
  // icon and amount are references to the fight's own pointers: the slot sets them while it is
  // built. The slot's object is returned for a caller that needs to switch it.
  auto rewardSlot = [&](const char* name, float x, ff::Sprite*& icon, ff::Label*& amount) -> ff::Object& {
    auto& o = e.createUI(name, &clear);
    o.position = {x, -40};
    o.add<ff::Sprite>("Skill_Frame", ff::Vec2{110, 110}, 3002);
    auto& pic = e.createUI("Sprite_C_Item", &o);
    pic.position = {0, -6};
    icon = &pic.add<ff::Sprite>("icon_j_0", ff::Vec2{72, 72}, 3003);
    amount = &addUiLabel(e, o, "Label_C_Item", {0, 72}, 28, ff::Align::Center, 150, 1, 3003);
    amount->color = ff::Color::rgb(0x99ff00);
    return o;
  };
  // The first slot's object is not kept, so it shows whenever the screen does; the second goes to
  // Ob_UI_2x, which lets the fight switch it apart from the screen.
  rewardSlot("Reward_1", -90, g.Sprite_C_Item_1, g.Label_C_Item_1);
  auto& second = rewardSlot("Ob_UI_2x", 90, g.Sprite_C_Item_2, g.Label_C_Item_2);
  g.Ob_UI_2x = &second;
  auto& twice = button(e, clear, "Ob_UI_2x_btn", gameObject, "to2x", 0, {-120, 150}, {210, 70}, "Btn_Green_On", 3002);
  caption(e, twice, "Double it", 1207, 190, 26, 3004);
  g.Ob_UI_2x_btn = &twice;
  auto& done = e.createUI("Btn_Reward_2x_End", &clear);
  // The same place and size as the "Double it" button, so only one of the two should be on at a
  // time. This one has no collider or message: it is a picture that takes no taps, and it starts
  // switched off.
  done.position = {-120, 150};
  done.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{210, 70}, 3002);
  caption(e, done, "Doubled!", 1208, 190, 26, 3004);
  done.setActive(false);
  g.Btn_Reward_2x_End = &done;
  caption(e, button(e, clear, "Btn_Exit", gameObject, "toexit", 0, {120, 150}, {210, 70}, "Btn_Blue_On", 3002), "Leave",
          960, 190, 28, 3004);

  // Fail: the party fell; leave.
  auto& over = popup(e, root, "UI_OVER", {540, 330});
  // As with the other popups the parent is handed over, so the dimming comes and goes with the
  // box.
  g.UI_OVER = over.parent();
  g.Label_DungeonNumb_Over =
      &addUiLabel(e, over, "Label_DungeonNumb_Over", {0, -110}, 36, ff::Align::Center, 500, 1, 3002);
  addTextLabel(e, over, "Message", {0, -20}, 26, ff::Align::Center, 480,
               "Your party has fallen. Stronger equipment will help.", 1209, 3002, 2)
      .color = ff::Color::rgb(0xd8d0c0);
  // The only button of this screen, hence centred, and it leaves with the same "toexit" as the
  // clear screen.
  caption(e, button(e, over, "Btn_Exit", gameObject, "toexit", 0, {0, 100}, {220, 70}, "Btn_Blue_On", 3002), "Leave",
          960, 200, 28, 3004);
}

}  // namespace scenes
