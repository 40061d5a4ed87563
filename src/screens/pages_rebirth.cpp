// The rebirth page: what a rebirth takes and gives, its three buttons (plain, for gems, as a
// reward offer) or the lock that says which floor opens it, and the way to the reward history.
#include "activities/rebirth_screens.hpp"
#include "activities/reward_history.hpp"
#include "battle/game_script.hpp"
#include "flow/effect_sound.hpp"
#include "platform/log.hpp"
#include "record/purse.hpp"
#include "rules/formatting.hpp"
#include "screens/forecast.hpp"
#include "screens/menu_pages.hpp"
#include "screens/row_looks.hpp"
#include "tables/data_table_manager.hpp"

namespace menu {

namespace {

std::string L(int n) {
  return DataTableManager::instance ? DataTableManager::instance->GetLanguageData(n) : std::string();
}

// The page's own button: the reward history, a scene of its own, after the battle has saved.
class Rebirth_Page : public ff::Component {
 public:
  void tohistory() {
    Purse::Current().Save();
    PlayEffectSound(engine(), 0);
    engine().loadScene("RewardHistory");
  }
  // The name in the table must match the one the history button is given in BuildRebirthPage. The
  // table is static because the returned span only points at it and is read after this call ends.
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Rebirth_Page::tohistory>("tohistory")};
    return table;
  }
};

const ff::Color kLoss = ff::Color::rgb(0xff8a80);
const ff::Color kGain = ff::Color::rgb(0x99ff00);
const ff::Color kPanel = ff::Color::rgb(0x2a1f24);

// One row of a column: a caption on the left, the amount on the right.
ff::Label& row(Builder& b, ff::Object& col, const std::string& name, float y, int text, ff::Color value,
               const char* icon = nullptr) {
  float x = -158;
  if (icon) {
    b.sprite(col, name + "_Icon", icon, {28, 28}, {x + 14, y}, kPage + 2);
    x += 34;
  }
  b.caption(col, name + "_Caption", {x, y}, 21, text, icon ? 148 : 180, ff::Align::Left, kDim, kPage + 2);
  return b.label(col, "Label_" + name, {158, y}, 23, ff::Align::Right, value, kPage + 2, 128);
}

}  // namespace

void AddRebirthRules(Pages& p) {
  // The history keeps each rebirth's gains; the battle tells of them as it grants them.
  p.b.e.create("RewardManager").add<RewardManager>();
  if (!p.g) return;
  p.g->Rebirth_Granted = [](int wave, double keys, int honor) {
    RewardManager* history = RewardManager::instance;
    if (!history) return;
    const std::string sep = ff::Engine::current().device().groupSeparator;
    history->GetData(ff::cat(L(913), ": ", wave, L(249), ", +", rules::FormatAmount(keys, sep), " ", L(1053), ", +",
                             honor, " ", L(1054)));
  };
}

void BuildRebirthPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  auto& holder = b.node(page, "Rebirth_Page", {0, 0});
  holder.add<Rebirth_Page>();
  auto& history = b.button(page, "Btn_History", {280, kSubRowY}, {150, 44}, &holder, "tohistory");
  history.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{150, 40}, kPage + 1);
  b.caption(history, "Label", {0, -2}, 19, 1050, 136, ff::Align::Center, ff::colors::white, kPage + 2);

  auto& preview = page.add<Enable_RebirthUI>();

  // What is lost, what is gained.
  auto& lose = b.node(page, "Lose", {-180, -88});
  lose.add<ff::Panel>(ff::Vec2{348, 184}, kPanel, kPage);
  b.caption(lose, "Title", {0, -66}, 24, 1051, 320, ff::Align::Center, kLoss, kPage + 2);
  preview.Label_Lose_Gold = &row(b, lose, "Gold", -24, 1056, kLoss, "Icon_Gold");
  preview.Label_Lose_Wave = &row(b, lose, "Wave", 16, 1057, kLoss, "Tab_Dungeon");
  preview.Label_Lose_Levels = &row(b, lose, "Levels", 56, 1055, kLoss, "Icon_Sword");

  auto& gain = b.node(page, "Gain", {180, -88});
  gain.add<ff::Panel>(ff::Vec2{348, 184}, kPanel, kPage);
  b.caption(gain, "Title", {0, -66}, 24, 1052, 320, ff::Align::Center, kGain, kPage + 2);
  preview.Label_Get_Key = &row(b, gain, "Key", -34, 1053, kGain, "Key");
  // Beside the keys: what they come to per minute of this run, the measure of when to rebirth.
  preview.Label_Key_Rate = &row(b, gain, "KeyRate", -4, 1950, kDim);
  preview.Label_Get_Honor = &row(b, gain, "Honor", 26, 1054, kGain, "Honor");
  row(b, gain, "Rebirths", 56, 940, kGain, "Icon_Rebirth").text = "+1";

  // The forecast over the line of what is kept, once it is ready.
  auto& forecastLine = b.label(page, "Label_Forecast", {0, 16}, 18, ff::Align::Center, kGain, kPage + 2, 690);
  forecastLine.object().setActive(false);
  page.add<Rebirth_Forecast>().Label = &forecastLine;
  auto& kept = b.caption(page, "Label_Kept", {0, 42}, 17, 1058, 690, ff::Align::Center, kDim, kPage + 2);
  kept.box(690, 2);

  // The three rebirths, or the lock.
  Game_Script* g = p.g;
  auto& active = b.node(page, "BTN_REBIRTH_ACTIVE", {0, 100});
  struct Variant {
    const char* name;
    const char* op;
    const char* picture;
    float x;
  };
  constexpr Variant kVariants[3] = {{"BTN_REBIRTH", "rebirth", "Btn_Green_On", -236},
                                    {"BTN_REBIRTH2X", "rebirth2x", "Btn_Blue_On", 0},
                                    {"BTN_REBIRTH_ORBITADS", "rebirth_orbitads_view", "Btn_SS", 236}};
  ff::Label* amounts[3] = {};
  ff::Sprite* pictures[3] = {};
  for (int v = 0; v < 3; ++v) {
    auto& o = b.button(active, kVariants[v].name, {kVariants[v].x, 0}, {224, 76}, b.battle, kVariants[v].op);
    pictures[v] = &o.add<ff::Sprite>(kVariants[v].picture, ff::Vec2{224, 74}, kPage + 1);
    b.sprite(o, "Icon_Key", "Key", {26, 26}, {-62, -17}, kPage + 2);
    amounts[v] = &b.label(o, "Label_Keys", {-44, -18}, 23, ff::Align::Left, ff::colors::white, kPage + 3, 140);
  }
  // The lower line stays clear of the button's lip.
  b.caption(pictures[0]->object(), "Label", {0, 11}, 20, 913, 200, ff::Align::Center, ff::colors::white, kPage + 3);
  ff::Object& gems = pictures[1]->object();
  b.sprite(gems, "Icon_Gem", "Gem", {24, 24}, {-30, 11}, kPage + 2);
  preview.Label_Price_Gem =
      &b.label(gems, "Label_Price", {-12, 10}, 21, ff::Align::Left, ff::colors::white, kPage + 3, 80);
  DimWithFace(gems, *pictures[1]);
  b.caption(pictures[2]->object(), "Label", {0, 11}, 20, 927, 200, ff::Align::Center, ff::colors::white, kPage + 3);

  auto& locked = b.node(page, "BTN_REBIRTH_DEACTIVE", {0, 100});
  locked.add<ff::Sprite>("Btn_Gray_Off", ff::Vec2{690, 74}, kPage + 1);
  b.sprite(locked, "Lock", "Lock", {30, 34}, {-300, -2}, kPage + 2);
  auto& lockText = b.label(locked, "Label_Rebirth_Locked", {20, -3}, 24, ff::Align::Center, ff::Color::rgb(0x3b2f36),
                           kPage + 3, 560);
  locked.setActive(false);

  if (g) {
    g->Label_Rebirth = amounts[0];
    g->Label_Rebirth2x = amounts[1];
    g->Label_Rebirth_orbitads = amounts[2];
    g->BTN_REBIRTH_ACTIVE = &active;
    g->BTN_REBIRTH_DEACTIVE = &locked;
    g->Label_Rebirth_Locked = &lockText;
    g->Sprite_Rebirth_Gem_Btn = pictures[1];
  }
}

}  // namespace menu
