// The engine showcase: texts in five scripts, a picture, a bar filled by a routine and a button
// whose relay changes a label. The start scene until the game's own scenes take over.
#include "flow/frame_rate.hpp"
#include "flow/relays.hpp"
#include "platform/widgets.hpp"
#include "scenes/scenes.hpp"

namespace {

// Fills its bar over two seconds of game time, again and again.
class ShowcaseBar : public ff::Component {
 public:
  ff::ProgressBar* bar = nullptr;
  void start() override { startRoutine(Fill()); }

 private:
  ff::Routine Fill() {
    for (;;) {
      for (int step = 0; step <= 20; ++step) {
        bar->value = static_cast<float>(step) / 20.0f;
        co_await ff::wait(0.1);
      }
      co_await ff::wait(0.5);
    }
  }
};

// Counts the taps the relay sends it.
class ShowcaseCounter : public ff::Component {
 public:
  ff::Label* label = nullptr;
  int taps = 0;
  void AddTaps(int n) {
    taps += n;
    label->text = "Taps: [99ff00]" + std::to_string(taps) + "[-]";
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&ShowcaseCounter::AddTaps>("AddTaps")};
    return table;
  }
};

ff::Label& addLabel(ff::Engine& e, ff::Object* parent, const char* name, ff::Vec2 at, std::string text, float size, int font) {
  auto& o = e.createUI(name, parent);
  o.position = at;
  auto& l = o.add<ff::Label>(std::move(text), size);
  l.font = font;
  return l;
}

}  // namespace

namespace scenes {

void setupShowcase(ff::Engine& e) {
  e.clearColor = ff::Color::rgb(0x1b2433);
  auto& root = e.createUI("UI Root");
  root.add<fps60>();
  auto& back = e.createUI("Backdrop", &root);
  back.position = {360, 640};
  back.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x1b2433), -100);

  addLabel(e, &root, "Title", {360, 90}, "[FFFF66]Fivefold[-]", 64, 0);
  addLabel(e, &root, "Text_Latin", {360, 180}, "Five heroes, endless waves", 34, 0);
  addLabel(e, &root, "Text_Korean", {360, 240}, "다섯 영웅, 끝없는 파도", 34, 1);
  addLabel(e, &root, "Text_Japanese", {360, 300}, "五人の勇者、果てしない波", 34, 2);
  addLabel(e, &root, "Text_Chinese", {360, 360}, "五位英雄，无尽的浪潮", 34, 3);
  addLabel(e, &root, "Text_Thai", {360, 420}, "ห้าวีรบุรุษ คลื่นไม่รู้จบ", 34, 4);

  auto& hero = e.createUI("Picture", &root);
  hero.position = {360, 640};
  hero.add<ff::Sprite>("showcase_hero", ff::Vec2{260, 260});
  auto& bob = hero.add<ff::Tween>(ff::TweenTarget::Position, ff::Vec2{360, 630}, ff::Vec2{360, 650}, 1.2f);
  bob.loop = ff::TweenLoop::PingPong;

  auto& barObject = e.createUI("Bar", &root);
  barObject.position = {360, 840};
  auto& bar = barObject.add<ff::ProgressBar>();
  bar.size = {480, 28};
  bar.value = 0;
  barObject.add<ShowcaseBar>().bar = &bar;

  auto& counter = e.createUI("Counter", &root);
  counter.position = {360, 1100};
  auto& counterLabel = counter.add<ff::Label>("Taps: [99ff00]0[-]", 34);
  counter.add<ShowcaseCounter>().label = &counterLabel;

  auto& button = e.createUI("Button_Tap", &root);
  button.position = {360, 990};
  button.add<ff::Panel>(ff::Vec2{320, 96}, ff::Color::rgb(0x2f7d32), 0);
  button.add<ff::Collider>(ff::Vec2{320, 96});
  button.add<ff::Button>();
  button.add<UIButtonMessageInt>(&counter, "AddTaps", 1);
  auto& caption = e.createUI("Caption", &button);
  caption.add<ff::Label>("Tap me", 36);
}

}  // namespace scenes
