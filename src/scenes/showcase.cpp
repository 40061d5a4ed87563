// The start scene until the game's own scenes take over: it loads the player record and the
// tables as the game's start does, and shows the engine at work: texts in five scripts, the five
// heroes named in the player's language, a bar filled by a routine and a button whose relay
// changes a label.
#include "flow/device_facts.hpp"
#include "flow/display_components.hpp"
#include "flow/relays.hpp"
#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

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

ff::Label& addLabel(ff::Engine& e, ff::Object* parent, const char* name, ff::Vec2 at, std::string text, float size,
                    int font) {
  auto& o = e.createUI(name, parent);
  o.position = at;
  auto& l = o.add<ff::Label>(std::move(text), size);
  l.font = font;
  l.box(660);
  return l;
}

}  // namespace

namespace scenes {

void setupShowcase(ff::Engine& e) {
  addStartUpManagers(e, "Showcase");
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x1b2433));

  addLabel(e, &root, "Title", {360, 90}, "[FFFF66]Fivefold[-]", 64, 0);
  addLabel(e, &root, "Text_Latin", {360, 180}, "Five heroes, endless waves", 34, 0);
  addLabel(e, &root, "Text_Korean", {360, 240}, "다섯 영웅, 끝없는 파도", 34, 1);
  addLabel(e, &root, "Text_Japanese", {360, 300}, "五人の勇者、果てしない波", 34, 2);
  addLabel(e, &root, "Text_Chinese", {360, 360}, "五位英雄，无尽的浪潮", 34, 3);
  addLabel(e, &root, "Text_Thai", {360, 420}, "ห้าวีรบุรุษ คลื่นไม่รู้จบ", 34, 4);

  auto& hero = e.createUI("Picture", &root);
  hero.position = {360, 590};
  hero.add<ff::Sprite>("showcase_hero", ff::Vec2{180, 180});
  auto& bob = hero.add<ff::Tween>(ff::TweenTarget::Position, ff::Vec2{360, 582}, ff::Vec2{360, 598}, 1.2f);
  bob.loop = ff::TweenLoop::PingPong;

  // The five heroes, named from the text table in the player's language.
  for (int h = 0; h < tables::kHeroes; ++h) {
    auto& slot = e.createUI("Hero_" + std::to_string(h), &root);
    slot.position = {80.0f + 140.0f * static_cast<float>(h), 750};
    slot.add<ff::Sprite>(tables::HeroPicture(h, 1), ff::Vec2{88, 110});
    auto& name = e.createUI("Name", &slot);
    name.position = {0, 76};
    name.add<ff::Label>("", 24).box(130);
    name.add<Language_Set_Csv>().CSVNUM = tables::kHeroTable[h].nameText;
  }

  // The player's purse, straight from the record.
  auto& purse = e.createUI("Purse", &root);
  purse.position = {360, 478};
  auto& gold = e.createUI("Gold", &purse);
  gold.position = {-90, 0};
  auto& goldLabel = gold.add<ff::Label>("", 28, ff::Align::Left).box(110);
  gold.add<ff::Sprite>("Coin_100", ff::Vec2{34, 34}).offset = {-24, 0};
  auto& gem = e.createUI("Gem", &purse);
  gem.position = {70, 0};
  auto& gemLabel = gem.add<ff::Label>("", 28, ff::Align::Left).box(200);
  gem.add<ff::Sprite>("Gem", ff::Vec2{34, 34}).offset = {-24, 0};
  auto& top = purse.add<UI_TOPFORM>();
  top.LABEL_GOLD = &goldLabel;
  top.LABEL_GEM = &gemLabel;

  auto& barObject = e.createUI("Bar", &root);
  barObject.position = {360, 880};
  auto& bar = barObject.add<ff::ProgressBar>();
  bar.size = {480, 28};
  bar.value = 0;
  barObject.add<ShowcaseBar>().bar = &bar;

  auto& counter = e.createUI("Counter", &root);
  counter.position = {360, 1100};
  auto& counterLabel = counter.add<ff::Label>("Taps: [99ff00]0[-]", 34).box(400);
  counter.add<ShowcaseCounter>().label = &counterLabel;

  auto& button = e.createUI("Button_Tap", &root);
  button.position = {360, 990};
  button.add<ff::Panel>(ff::Vec2{320, 96}, ff::Color::rgb(0x2f7d32), 0);
  button.add<ff::Collider>(ff::Vec2{320, 96});
  button.add<ff::Button>();
  button.add<UIButtonMessageInt>(&counter, "AddTaps", 1);
  auto& caption = e.createUI("Caption", &button);
  caption.add<ff::Label>("Tap me", 36).box(300);

  auto& tip = e.createUI("Tip", &root);
  tip.position = {360, 1190};
  auto& tipLabel = tip.add<ff::Label>("", 22);
  tipLabel.box(660, 2);
  tipLabel.color = ff::Color::rgb(0xb0bccb);
  tip.add<TipText>().Label_TipText = &tipLabel;

  auto& version = e.createUI("Version", &root);
  version.position = {700, 1260};
  auto& versionLabel = version.add<ff::Label>("", 18, ff::Align::Right).box(300);
  versionLabel.color = ff::Color::rgb(0x708090);
  version.add<Main_Vip>();
  version.add<Label_Ver>().Label_This = &versionLabel;
}

}  // namespace scenes
