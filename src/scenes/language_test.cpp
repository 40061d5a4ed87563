// The language test scene: the same texts in Korean, Japanese, Chinese, Thai and Russian on one
// screen, each shown through the label components. Labels translate themselves once, when they
// start, so the scene builds one block of labels per frame with the language switched for it, and
// puts the player's own language back afterwards.
#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"
#include "tables/language_labels.hpp"

namespace {

struct Block {
  int language;        // language index
  const char* native;  // the language's name in itself
};
constexpr Block kBlocks[] = {{1, "한국어"}, {2, "日本語"}, {3, "中文"}, {4, "ภาษาไทย"}, {6, "Русский"}};

constexpr float kTop = 150;
constexpr float kBlockHeight = 214;

// An empty label that one of the label components fills.
ff::Object& addLabel(ff::Engine& e, ff::Object& parent, const char* name, ff::Vec2 at, float size,
                     ff::Color color = ff::colors::white, int lines = 1) {
  auto& o = e.createUI(name, &parent);
  o.position = at;
  auto& l = o.add<ff::Label>("", size);
  l.box(680, lines);
  l.color = color;
  return o;
}

class LanguageTestBlocks : public ff::Component {
 public:
  void start() override {
    auto& prefs = engine().prefs();
    hadLanguage_ = prefs.hasKey("Language");
    savedLanguage_ = prefs.getInt("Language");
    startRoutine(Build());
  }
  void onDestroy() override { restore(); }
  void onQuit() override { restore(); }

 private:
  ff::Routine Build() {
    for (std::size_t i = 0; i < std::size(kBlocks); ++i) {
      engine().prefs().setInt("Language", kBlocks[i].language);
      buildBlock(i);
      co_await ff::nextFrame();  // the block's labels start, and translate, in the next frame
    }
    restore();
  }

  void buildBlock(std::size_t i) {
    ff::Engine& e = engine();
    const Block& b = kBlocks[i];
    auto& block = e.createUI(std::string("Block_") + b.native, &object());
    block.position = {360, kTop + kBlockHeight * static_cast<float>(i)};

    // Only the English field is filled: it shows in every language, in the language's font.
    addLabel(e, block, "Name", {0, 0}, 34, ff::Color::rgb(0xffff66)).add<Language_Set>().ENG = b.native;

    auto& heroes = addLabel(e, block, "Heroes", {0, 46}, 30).add<Language_Set_Csv_Mix>();
    heroes.CSVNUM_1 = 180;
    heroes.String_Middle = " · ";
    heroes.CSVNUM_2 = 181;
    heroes.String_Back = " · …";

    auto& power = addLabel(e, block, "PowerUp", {0, 88}, 28).add<Language2_Set_Csv_Plus>();
    power.CSVNUM = 6;
    power.String_Front = "[99ff00]";
    power.String_Back = "[-]";

    addLabel(e, block, "Tip", {0, 146}, 24, ff::Color::rgb(0xd0d8e0), 2).add<Language_Set_Csv>().CSVNUM =
        110 + static_cast<int>(i);
  }

  void restore() {
    if (restored_ || !ff::Engine::exists()) return;
    restored_ = true;
    auto& prefs = engine().prefs();
    if (hadLanguage_) {
      prefs.setInt("Language", savedLanguage_);
    } else {
      prefs.deleteKey("Language");
    }
  }

  bool hadLanguage_ = false;
  int savedLanguage_ = 0;
  bool restored_ = false;
};

}  // namespace

namespace scenes {

void setupLanguageTest(ff::Engine& e) {
  e.create("DataTableManager").add<DataTableManager>();
  e.create("FontManager").add<FontManager>();
  auto& root = addPlainUiRoot(e, ff::Color::rgb(0x1b2433));

  auto& title = e.createUI("Title", &root);
  title.position = {360, 70};
  title.add<ff::Label>("[FFFF66]Language test[-]", 48).box(680);

  auto& blocks = e.createUI("Blocks", &root);
  blocks.add<LanguageTestBlocks>();

  auto& clock = e.createUI("Clock", &root);
  clock.position = {360, 1245};
  clock.add<ff::Label>("", 22).box(680).color = ff::Color::rgb(0x8090a0);
  clock.add<LABEL_TIME_LANG>();
}

}  // namespace scenes
