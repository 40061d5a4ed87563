#include "screens/hotkeys.hpp"

#include <string>
#include <vector>

#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/pages_options.hpp"

namespace {

Game_Script* G() { return Game_Script::instance; }
Game_Script_UI* M() { return Game_Script_UI::instance; }

}  // namespace

void Hotkeys::update(float) {
  if (backToPause_ && M() && M()->UI_State_All != menu_overlay::Help) {
    // The help was opened from the pause page; closing it goes back there.
    backToPause_ = false;
    if (M()->UI_State_All == menu_overlay::None) {
      M()->UI_State_All_Inven = 0;
      M()->UI_State_All = menu_overlay::Pause;
      M()->SETUI();
    }
  }
  const ff::KeySet keys = engine().input().keys;
  if (keys == 0) return;
  for (unsigned k = 0; k < static_cast<unsigned>(ff::Key::Count); ++k)
    if (keys & ff::keyBit(static_cast<ff::Key>(k))) Press(static_cast<ff::Key>(k));
}

bool Hotkeys::Tappable(const ff::Object* o) const {
  if (!o || !o->activeInHierarchy()) return false;
  auto* c = o->get<ff::Collider>();
  if (!c || !c->activeAndEnabled()) return false;
  // The topmost collider at its centre: anything laid over it (an overlay, a popup) takes the tap.
  const ff::Box box = c->worldBox();
  return engine().hitTest(o->layer, box.center) == c;
}

// The battle's own popups (pause, records, the leave question...) cover the screen without taking
// taps; no key acts under them but the back key.
bool Hotkeys::free() const { return G() && M() && G()->Popup_State == battle_popup::None; }

bool Hotkeys::press(ff::Object* o) {
  if (!Tappable(o)) return false;
  // What a tap delivers, in its order; a component may go away while the others hear it.
  const ff::ObjectRef keep(o);
  for (ff::PointerEvent e : {ff::PointerEvent::Press, ff::PointerEvent::Release, ff::PointerEvent::Click}) {
    ff::Object* now = keep.get();
    if (!now) break;
    std::vector<ff::Component*> listeners;
    for (const auto& c : now->components()) listeners.push_back(c.get());
    for (ff::Component* c : listeners)
      if (c->activeAndEnabled()) c->onPointer(e);
  }
  return true;
}

bool Hotkeys::Press(ff::Key key) {
  if (key == ff::Key::Space) return pause();
  if (!free()) return false;
  Game_Script& g = *G();
  Game_Script_UI& m = *M();
  switch (key) {
    case ff::Key::Digit1:
    case ff::Key::Digit2:
    case ff::Key::Digit3:
    case ff::Key::Digit4:
    case ff::Key::Digit5: {
      const int h = static_cast<int>(key) - static_cast<int>(ff::Key::Digit1);
      ff::Object* button = Skill_Button[static_cast<std::size_t>(h)];
      if (!Tappable(button)) return false;
      MonsterScript* hero = g.Hero(h);
      // A fallen hero's skill cannot be cast; the key does what a tap on the hero does.
      if (hero && hero->Death_Bool) {
        g.Recovery_Hero(h);
        return true;
      }
      return press(button);
    }
    case ff::Key::Space: break;
    case ff::Key::Tab: return stepTab(1);
    case ff::Key::ShiftTab: return stepTab(-1);
    case ff::Key::Q:
      if (press(Btn_Quest)) return true;
      return m.UI_State_All == menu_overlay::Quests && press(Btn_Quest_Close);
    case ff::Key::M: return buyCheapest();
    case ff::Key::Count: break;
  }
  return false;
}

// The battle's own pause: only over the bare field, as its rules allow; again, it goes on.
bool Hotkeys::pause() {
  Game_Script* g = G();
  if (!g || !M()) return false;
  if (g->Popup_State == battle_popup::Pause) {
    g->tox();
  } else {
    g->topause();
    if (g->Popup_State != battle_popup::Pause) return false;
  }
  g->SetUI_POPUP();  // shown, or gone, at once
  return true;
}

void Pause_Hold::update(float) {
  const Game_Script* g = G();
  const bool paused = g && g->Popup_State == battle_popup::Pause;
  if (paused && !held_)
    hold();
  else if (!paused && held_)
    release();
  // Nothing sets the time while the cover takes every tap; should anything, the pause still holds.
  if (held_) engine().time().timeScale = 0;
}

void Pause_Hold::onDestroy() {
  if (held_) release();
}

void Pause_Hold::hold() {
  held_ = true;
  scale_ = engine().time().timeScale;
  ff::AudioPlayer& audio = engine().audio();
  musicMuted_ = audio.musicMuted();
  audio.setMusicMuted(true);
}

void Pause_Hold::release() {
  held_ = false;
  engine().time().timeScale = scale_;
  engine().audio().setMusicMuted(musicMuted_);
}

bool Hotkeys::stepTab(int direction) {
  const int n = static_cast<int>(kTabOrder.size());
  // The rebirth page has no tab of its own: Tab goes to the first, Shift+Tab to the last.
  int at = direction > 0 ? -1 : n;
  for (int i = 0; i < n; ++i)
    if (kTabOrder[static_cast<std::size_t>(i)] == M()->UI_State) at = i;
  for (int step = 1; step < n + 1; ++step) {
    const int i = ((at + direction * step) % n + n) % n;
    const int tab = kTabOrder[static_cast<std::size_t>(i)];
    if (tab == M()->UI_State) return false;
    // A locked tab takes no tap; the next one does.
    if (press(Tab_Button[static_cast<std::size_t>(tab)])) return true;
  }
  return false;
}

bool Hotkeys::buyCheapest() {
  // Buys as the many-levels button of that hero's row would, from whichever page is shown, as
  // long as nothing covers the menu.
  if (!Tappable(Tab_Button[bottom_tab::Hero])) return false;
  Game_Script& g = *G();
  int cheapest = -1;
  for (int h = 0; h < 5; ++h) {
    const int price = g.Player_Data[static_cast<std::size_t>(h)].Price_Upgrade;
    if (price > 0 && (cheapest < 0 || price < g.Player_Data[static_cast<std::size_t>(cheapest)].Price_Upgrade))
      cheapest = h;
  }
  if (cheapest < 0) return false;
  M()->toupgrade_hero_all(cheapest);
  return true;
}

void Hotkeys::tohelp_keys() {
  Game_Script_UI* m = M();
  if (!m || Help_Page < 0) return;
  const bool fromPause = m->UI_State_All == menu_overlay::Pause;
  m->tohelp();
  if (m->UI_State_All != menu_overlay::Help) return;
  m->UI_Inven_all_help_state = Help_Page;
  m->SETUI();
  backToPause_ = fromPause;
}

std::span<const ff::OpEntry> Hotkeys::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Hotkeys::tohelp_keys>("tohelp_keys")};
  return table;
}

namespace menu {

namespace {

constexpr int kDepth = kOverlay + 3;

// A key drawn as a key cap.
void keyCap(Builder& b, ff::Object& row, const char* name, float x, float width) {
  auto& cap = b.node(row, "Key", {x, 0});
  cap.add<ff::Panel>(ff::Vec2{width, 40}, ff::Color::rgb(0x5a4a3a), kDepth);
  auto& face = b.node(cap, "Face", {0, -2});
  face.add<ff::Panel>(ff::Vec2{width - 6, 34}, ff::Color::rgb(0x2e2530), kDepth + 1);
  auto& l = b.label(cap, "Label", {0, -2}, 22, ff::Align::Center, kGold, kDepth + 2, width - 12);
  l.text = name;
  l.font = 0;
}

}  // namespace

Hotkeys& HotkeysOf(Builder& b) {
  if (ff::Object* o = b.e.find("Hotkeys"))
    if (auto* k = o->get<Hotkeys>()) return *k;
  return b.e.create("Hotkeys").add<Hotkeys>();
}

void AddHotkeyRow(Builder& b, Scroll_Page& page) {
  constexpr float kRowW = 580;
  ff::Object* target = &HotkeysOf(b).object();
  ScrollGroup(b, page, "Group_Keys", 1550);
  auto& row = ScrollRow(b, page, "Row_Keys", 60);
  row.add<ff::Sprite>("Row_Frame", ff::Vec2{kRowW, 54}, kOverlay + 2);
  b.caption(row, "Caption", {-276, 0}, 23, 1559, 380, ff::Align::Left, ff::colors::white, kOverlay + 3);
  auto& open = b.button(row, "tohelp_keys", {206, 0}, {144, 50}, target, "tohelp_keys", 0, 60);
  open.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{144, 46}, kOverlay + 3);
  b.caption(open, "Label", {0, -2}, 22, 1560, 128, ff::Align::Center, ff::colors::white, kOverlay + 4);
}

void BuildHotkeyHelp(Builder& b, Game_Script_UI& m, ff::Object& helpOverlay) {
  Hotkeys& keys = HotkeysOf(b);
  auto& page = b.node(helpOverlay, "Help_Keys", {0, 0});
  struct Line {
    const char* keys;
    int text;
  };
  const Line kLines[] = {{"1 - 5", 1551}, {"Space", 1552}, {"Tab", 1553}, {"Shift + Tab", 1554},
                         {"Q", 1555},     {"M", 1556},     {"Esc", 1557}};
  float y = -179;
  int i = 0;
  for (const Line& line : kLines) {
    auto& row = b.node(page, "Row_" + std::to_string(i++), {0, y});
    keyCap(b, row, line.keys, -206, 148);
    auto& text = b.caption(row, "Text", {-114, 0}, 23, line.text, 392, ff::Align::Left, ff::colors::white, kDepth);
    text.box(392, 2);
    y += 49;
  }
  auto& note = b.caption(page, "Note", {0, 170}, 21, 1558, 560, ff::Align::Center, kDim, kDepth);
  note.box(560, 2);
  keys.Help_Page = static_cast<int>(m.UI_INVEN_ALL_HELP_INVEN.size());
  m.UI_INVEN_ALL_HELP_INVEN.push_back(&page);
  page.setActive(false);
}

void WireHotkeys(Builder& b, Game_Script_UI& m, Game_Script* g) {
  Hotkeys& keys = HotkeysOf(b);
  // After the keys, so that a pause pressed this frame holds from the next.
  if (g) b.e.create("Pause_Hold").add<Pause_Hold>();
  if (g)
    for (std::size_t h = 0; h < keys.Skill_Button.size(); ++h) keys.Skill_Button[h] = g->Skill_Button[h];
  for (std::size_t t = 0; t < keys.Tab_Button.size() && t < m.Sprite_Inven_Background.size(); ++t)
    if (ff::Sprite* s = m.Sprite_Inven_Background[t]) keys.Tab_Button[t] = &s->object();
  keys.Btn_Quest = b.e.find("UI_ALL_ACTIVE/Btn_Quest");
  keys.Btn_Quest_Close = b.e.find("UI_INVEN_ALL_3_Quest/Btn_Close");
}

}  // namespace menu
