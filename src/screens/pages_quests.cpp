// The quest overlay and the fast-quest box over the field.
#include <string>

#include "activities/fast_quest.hpp"
#include "activities/quest_script.hpp"
#include "battle/uief_w_script.hpp"
#include "flow/relays.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/menu_pages.hpp"
#include "screens/quest_rows.hpp"
#include "screens/row_looks.hpp"

namespace menu {

namespace {

// Creates the quest and fast-quest components, then builds the views they drive: one overlay row
// per quest and, over the field, a folding box, red dots and the purchase flash. The builders find
// the components by object name and hand them pointers to the labels, sprites and buttons they
// have made, while the buttons send op names back to the same objects. AddQuestRules therefore has
// to run before the two builders; otherwise the page falls back to notYet and the box is left out.
constexpr int kD = kOverlay;

// The dot is made switched off and stays hidden until whoever keeps the returned reference
// activates it.
ff::Object& redDot(Builder& b, ff::Object& parent, ff::Vec2 at, int depth) {
  auto& d = b.node(parent, "Red_Icon", at);
  d.add<ff::Sprite>("Red_Dot", ff::Vec2{20, 20}, depth);
  d.setActive(false);
  return d;
}

// `q` sets both the row's place and the number its claims carry: rows step 70 down from -300, so
// quest 3 sits at -90. `quests` must not be null, which BuildQuestPage checks before the first
// row.
void buildQuestRow(Builder& b, ff::Object& page, ff::Object* quests, int q) {
  auto& row = b.node(page, "Btn_Quest_" + std::to_string(q), {0, -300 + 70.0f * static_cast<float>(q)});
  auto& r = row.add<Btn_Quest>();
  r.Numb = q;
  row.add<ff::Sprite>("Row_Frame", ff::Vec2{620, 64}, kD + 2);
  r.Label_Name = &b.label(row, "Label_Name", {-294, -14}, 20, ff::Align::Left, kGold, kD + 3, 310);
  auto& bar = b.node(row, "Bar", {-144, 14});
  r.Bar = &bar.add<ff::ProgressBar>();
  r.Bar->size = {300, 20};
  r.Bar->depth = kD + 3;
  r.Bar->frontColor = ff::Color::rgb(0x2a5f96);  // the value reads in white or green over it
  r.Label_Value = &b.label(bar, "Label_Value", {0, 0}, 16, ff::Align::Center, ff::colors::white, kD + 4, 290);
  b.sprite(row, "Icon_Gem", "Gem", {28, 28}, {40, 0}, kD + 3);
  r.Label_Reward = &b.label(row, "Label_Reward", {58, 0}, 22, ff::Align::Left, ff::colors::white, kD + 3, 40);

  // The two claims differ only in name, place and op; both send `q` to the quest object. Capturing
  // by reference works because the lambda is called only while this row is being built.
  auto claim = [&](const char* name, float x, const char* op) -> ff::Object& {
    auto& o = b.node(row, name, {x, 0});
    o.add<ff::Collider>(ff::Vec2{96, 52}, 60);
    o.add<ff::Button>();
    o.add<BtnMsg>(quests, op, q);
    return o;
  };
  auto& get = claim("BTN_REWARD", 152, "QuestEnd");
  r.Sprite_Reward = &get.add<ff::Sprite>("Btn_Green_On", ff::Vec2{96, 50}, kD + 3);
  b.caption(get, "Label", {0, -2}, 20, 1154, 86, ff::Align::Center, ff::colors::white, kD + 4);
  DimWithFace(get, *r.Sprite_Reward);
  r.BTN_REWARD = &get;
  auto& video = claim("BTN_VIDEO", 258, "QuestEnd_Video");
  r.Sprite_Video = &video.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{96, 50}, kD + 3);
  b.sprite(video, "Icon_Gem", "Gem", {24, 24}, {-22, -1}, kD + 4);
  b.label(video, "Label", {12, -2}, 22, ff::Align::Center, ff::colors::white, kD + 4, 50).text = "x2";
  DimWithFace(video, *r.Sprite_Video);
  r.BTN_VIDEO = &video;
  // The plate takes the place of both claims: they span 104 to 200 and 210 to 306, and 202 wide
  // around 205 gives 104 to 306. It starts hidden, and the row gets the pointer to switch it.
  auto& max = b.node(row, "OB_MAXLV", {205, 0});
  max.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{202, 50}, kD + 3);
  b.label(max, "Label", {0, -2}, 22, ff::Align::Center, kDim, kD + 4, 190).text = "MAX";
  max.setActive(false);
  r.OB_MAXLV = &max;
}

}  // namespace

void AddQuestRules(Pages& p) {
  p.b.e.create("Quest_Script").add<Quest_Script>();
  p.b.e.create("FastQuest").add<FastQuest>();
}

void BuildQuestPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  // A missing object and an object without the component end the same way: no rows are made and
  // OnClaimed is not set.
  ff::Object* quests = b.e.find("Quest_Script");
  auto* qs = quests ? quests->get<Quest_Script>() : nullptr;
  if (!qs) {
    b.notYet(page, 20, kD + 3);
    return;
  }
  for (int q = 0; q < qs->Max_Quest_Inven; ++q) buildQuestRow(b, page, quests, q);
  // A claim redraws the menu and every row in the same frame.
  Game_Script_UI* m = &p.m;
  // The page is looked up through this reference at each claim, so the rows are told only while it
  // can still be reached. The menu is held as a plain pointer and has to outlive the callback.
  ff::ObjectRef list(&page);
  qs->OnClaimed = [m, list] {
    m->SETUI();
    if (ff::Object* o = list.get()) o->send("SetUI", {}, true);
  };
}

void BuildFieldBoxes(Pages& p, ff::Object& menuRoot) {
  Builder& b = p.b;
  // The purchase flash under the finger, above every panel.
  ff::Object* fx = b.e.find("UIEF_W_Script");
  if (UIEF_W_Script* u = fx ? fx->get<UIEF_W_Script>() : nullptr; u && !u->POS_UP) {
    // Subtracting kRootAt cancels the menu root's own offset, as it does for the fast-quest box
    // below. The enclosing test for an empty POS_UP keeps a second build from adding another node.
    u->POS_UP = &b.node(menuRoot, "POS_UP", {-kRootAt.x, -kRootAt.y});
    if (!u->UI_EFFECT[0])
      u->UI_EFFECT[0] = [](ff::Object& o) {
        o.add<ff::Sprite>("FX_LevelUp", ff::Vec2{120, 120}, kOverlay + 40);
        auto& grow = o.add<ff::Tween>(ff::TweenTarget::Scale, ff::Vec2{0.5f, 0.5f}, ff::Vec2{1.3f, 1.3f}, 0.4f);
        // Both tweens ignore the time scale, so the flash takes the same 0.4 seconds when the game
        // is paused or sped up.
        grow.ignoreTimeScale = true;
        auto& fade = o.add<ff::Tween>(ff::TweenTarget::Alpha, ff::Vec2{1, 0}, ff::Vec2{0, 0}, 0.4f);
        fade.ignoreTimeScale = true;
        // The fade also cleans up: its end destroys the object that carries both tweens. If the
        // durations are ever made to differ, the growth is cut off when the fade ends.
        fade.onFinished = [&o] { o.destroy(); };
      };
  }

  if (ff::Object* quest = b.e.find("Quest_Script"))
    if (auto* qs = quest->get<Quest_Script>())
      if (ff::Object* round = menuRoot.find("Btn_Quest"))
        qs->Red_Icon = &redDot(b, *round, {17, -17}, kFieldButtons + 2);

  ff::Object* fqObject = b.e.find("FastQuest");
  auto* fq = fqObject ? fqObject->get<FastQuest>() : nullptr;
  // The flash and the quest button's dot are placed before this return, so they do not depend on
  // FastQuest.
  if (!fq) return;
  // The box sits under the party's damage, left of the field.
  auto& root = b.node(menuRoot, "FastQuestBox", {-kRootAt.x, 214 - kRootAt.y});
  constexpr int d = kFieldButtons;
  auto& open = b.node(root, "UI_INVENS_OPEN", {0, 0});
  // Tall enough for the name's two lines at the largest text size.
  open.add<ff::Panel>(ff::Vec2{430, 56}, ff::Color::rgb(0x000000, 130), d - 1).offset = {225, 0};
  b.sprite(open, "Icon", "Icon_Quest", {34, 34}, {30, 0}, d);
  fq->Label_Quest_Name = &b.label(open, "Label_Quest_Name", {52, 0}, 18, ff::Align::Left, ff::colors::white, d, 240);
  fq->Label_Quest_Name->lines = 2;
  auto& on = b.button(open, "BTN_REWARD_ON", {345, 0}, {92, 42}, fqObject, "toget_reward", 0, 5);
  on.add<ff::Sprite>("Btn_Green_On", ff::Vec2{92, 40}, d);
  // The green button and the gray plate share one spot and neither is switched off here; FastQuest
  // gets both pointers to choose between them.
  fq->BTN_REWARD_ON = &on;
  auto& off = b.node(open, "BTN_REWARD_OFF", {345, 0});
  off.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{92, 40}, d);
  fq->BTN_REWARD_OFF = &off;
  fq->Sprite_Icon_Quest = &b.sprite(open, "Sprite_Icon_Quest", "Icon_Gem", {24, 24}, {320, -1}, d + 1);
  fq->Label_Quest_Reward =
      &b.label(open, "Label_Quest_Reward", {334, -1}, 19, ff::Align::Left, ff::colors::white, d + 1, 50);
  auto& fold = b.button(open, "Btn_Fold", {416, 0}, {34, 46}, fqObject, "toopenclose", FastQuest::Folded, 5);
  fold.add<ff::Sprite>("Arrow_Left", ff::Vec2{20, 32}, d);
  fq->UI_INVENS_OPEN = &open;

  auto& closed = b.button(root, "UI_INVENS_CLOSE", {34, 0}, {52, 52}, fqObject, "toopenclose", FastQuest::Open, 5);
  closed.add<ff::Panel>(ff::Vec2{48, 46}, ff::Color::rgb(0x000000, 130), d - 1);
  b.sprite(closed, "Icon", "Icon_Quest", {34, 34}, {-4, 0}, d);
  b.sprite(closed, "Arrow", "Arrow_Right", {12, 20}, {18, 0}, d + 1);
  // The box starts open, so its folded form starts hidden. The two buttons send the same op with
  // opposite states.
  closed.setActive(false);
  fq->UI_INVENS_CLOSE = &closed;
  // The dot hangs on the root, not on either form, so folding the box does not hide it.
  fq->OB_RED_ICON = &redDot(b, root, {46, -16}, d + 2);
}

}  // namespace menu
