/*
 * Fills the widgets of the menu's upgrade and dungeon rows and turns their pages. SetUI reads the
 * item's level from the record and its price and values from the rules, writes the labels, and
 * ends in CheckBtn, which compares the purse with the figures SetUI has just stored. CheckBtn
 * alone, as the clock runs it, therefore follows the money but not a changed level or price. The
 * rows pay for nothing themselves: an artifact press goes on to Game_Script_Artipact and a dungeon
 * press to the callbacks in DungeonPresses.
 */
#include "screens/upgrade_rows.hpp"

#include <algorithm>

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/contrast.hpp"
#include "rules/data_base_script.hpp"
#include "screens/game_script_artipact.hpp"
#include "screens/upgrade_purchases.hpp"
#include "tables/data_table_manager.hpp"

namespace {

void alpha(ff::Sprite* s, bool affordable, float dimmed) {
  if (s) s->alpha = affordable ? 1.0f : dimmed;
}

// Empty without a table manager; with one, a number missing from the language table can throw.
std::string L(int n) {
  auto* t = DataTableManager::instance;
  return t ? t->GetLanguageData(n) : std::string();
}

// Shows the upgrade group below the top level, the maximum plate at it.
void showLevelGroups(UpgradeRow& row, bool atMax) {
  show(row.OB_UPGRADE, !atMax);
  show(row.OB_MAXLV, atMax);
}

}  // namespace

std::string GainText(int now, int next, bool atMax) {
  if (atMax) return ff::cat("[99ff00]+", now, "[-]%");
  return ff::cat("+", now, "% -> [99ff00]+", next, "[-]%");
}

void MenuFlash(ff::Object* button) {
  if (button) fx::EffectAt(fx::effect::ButtonFlash, *button);
}

// The family ------------------------------------------------------------------------------------

void UpgradeRow::start() {
  if (StartBool) return;
  SetUI();
  StartBool = true;
}

// An enable before start draws nothing; later ones redraw the row with whatever changed while it
// was hidden.
void UpgradeRow::onEnable() {
  if (StartBool) SetUI();
}

// The frame that checks adds no time, and the limit itself does not yet trigger: with dt 0.25 and
// Time_Repeat 0.5 the time reads 0.25, 0.5, 0.75, and the fourth frame checks and resets it.
void UpgradeRow::Clock(float dt) {
  if (Stream_Time > Time_Repeat) {
    CheckBtn();
    Stream_Time = 0;
  } else {
    Stream_Time += dt;
  }
}

// Power-ups -------------------------------------------------------------------------------------

void Btn_Powerup::SetUI() {
  DataBaseScript& r = R();
  const int level = upgrades::PowerUpLevel(Numb);
  Price_This = r.Get_Price_POWERUP(Numb);
  SetFitted(Label_Lv, ff::cat("LV.", level));
  SetFitted(Label_Name, r.Get_PowerUp_NAME(Numb));
  SetFitted(Label_Text, r.Get_PowerUp_TEXT(Numb));
  SetFitted(Label_Price, r.Get_String_Number_Gold(Price_This));
  const bool atMax = level >= r.Get_PowerUp_MAXLV(Numb);
  showLevelGroups(*this, atMax);
  SetFitted(Label_Effect,
            GainText(r.Get_PowerUp_Value(Numb, level), r.Get_PowerUp_Value(Numb, rules::add(level, 1)), atMax));
  // Comes last because it compares the purse with the Price_This set above.
  CheckBtn();
}

void Btn_Powerup::CheckBtn() {
  ACTIVE_ON_RED = Purse::Current().Amount(Coin::Bone) >= Price_This;
  alpha(Sprite_Button, ACTIVE_ON_RED, 0.35f);
}

// Max-ups ---------------------------------------------------------------------------------------

void Btn_Maxup::SetUI() {
  DataBaseScript& r = R();
  const int level = upgrades::MaxUpLevel(Numb);
  Price_This = r.Get_Price_MAXUP(Numb);
  SetFitted(Label_Lv, ff::cat("LV.", level));
  SetFitted(Label_Price, r.Get_String_Number_Gold(Price_This));
  const bool atMax = level >= r.Get_MAXUP_MAXLV(Numb);
  showLevelGroups(*this, atMax);
  // A plain value, not a percentage, so GainText does not fit: a cap of 5 with 6 next reads "5 ->
  // 6", the 6 in green.
  const int cap = r.Get_MAXUP_Value(Numb, level);
  SetFitted(Label_Effect, atMax ? ff::cat("[99ff00]", cap, "[-]")
                                : ff::cat(cap, " -> [99ff00]", r.Get_MAXUP_Value(Numb, rules::add(level, 1)), "[-]"));
  CheckBtn();
}

void Btn_Maxup::CheckBtn() { alpha(Sprite_Button, Purse::Current().Amount(Coin::Gem) >= Price_This, 0.5f); }

// Equipment -------------------------------------------------------------------------------------

void Btn_Equipment::SetUI() {
  DataBaseScript& r = R();
  const int level = upgrades::EquipmentLevel(HeroNum, Numb);
  Price_This = r.Get_Price_Armor(level);
  SetFitted(Label_Lv, ff::cat("LV.", level));
  SetFitted(Label_Price, std::to_string(Price_This));
  SetFitted(Label_Name, r.Get_Armor_NAME(Numb));
  SetFitted(Label_Text, r.Get_Armor_TEXT(Numb));
  // Slots 0 to 2 gain 4% per level and the others 1%: at level 3, slot 1 reads +12% -> +16% and
  // slot 4 reads +3% -> +4%.
  const int per = Numb <= 2 ? 4 : 1;
  const bool atMax = level >= r.MAX_ARMOR_LV;
  showLevelGroups(*this, atMax);
  SetFitted(Label_Effect, GainText(rules::mul(per, level), rules::mul(per, rules::add(level, 1)), atMax));
  CheckBtn();
}

void Btn_Equipment::CheckBtn() { alpha(Sprite_Button, Purse::Current().Material(HeroNum) >= Price_This, 0.5f); }

// Artifacts -------------------------------------------------------------------------------------

void Btn_Artifact::SetUI() {
  DataBaseScript& r = R();
  type_ = r.Get_Artipact_Price_Type(This_Index);
  level_ = upgrades::ArtifactLevel(This_Index);
  max_ = r.Get_Artipact_MAXLV(This_Index);
  Price_This = r.GetArtipactPrice(This_Index, level_);
  SetFitted(Label_Lv, ff::cat("Lv.", level_));
  if (Sprite_Icon) Sprite_Icon->picture = r.Get_Sprite_Name_Artifact(This_Index);
  if (Sprite_Price_Icon) Sprite_Price_Icon->picture = type_ == 1 ? "Gem" : "Key";
  const auto names = r.Get_String_Name_Artifact(This_Index);
  SetFitted(Label_Name, names[0]);
  SetFitted(Label_Text, names[1]);
  SetFitted(Label_Price, r.Get_String_Number_Gold(Price_This));
  SetFitted(Label_Effect, GainText(r.GetArtipactValue(This_Index, level_),
                                   r.GetArtipactValue(This_Index, rules::add(level_, 1)), level_ >= max_));
  CheckBtn();
}

// Works from the type, level and maximum that SetUI stored. Before the first SetUI level and
// maximum are both 0, which counts as the top level and leaves the row unbuyable.
void Btn_Artifact::CheckBtn() {
  const bool atMax = level_ >= max_;
  show(BTN_UPGRADE, !atMax);
  show(BTN_MAXLV, atMax);
  if (atMax) {
    // Cleared so that a press at the top level does nothing, whatever an earlier check found.
    Affordable = false;
    return;
  }
  const GameData& g = DataManager::Instance().gameData;
  const double held = type_ == 1 ? g.gem : g.key;
  Affordable = held >= Price_This;
  alpha(Sprite_Button, Affordable, 0.5f);
}

// This row runs no clock, so Affordable is as fresh as the last call of SetUI or CheckBtn.
void Btn_Artifact::Buy_Artipact() {
  if (!Affordable) return;
  if (auto* a = Game_Script_Artipact::instance) a->Buy_Artipact(This_Index);
}

std::span<const ff::OpEntry> Btn_Artifact::ops() const {
  // Static because the returned span only points at the table, which must outlive the call.
  static constexpr ff::OpEntry table[] = {ff::op<&Btn_Artifact::Buy_Artipact>("Buy_Artipact")};
  return table;
}

// Dungeons --------------------------------------------------------------------------------------

void Btn_Dungeon::SetUI() {
  DataBaseScript& r = R();
  const ff::Color colour = r.Get_Color_Dungeon_Mode(Mode);
  SetFitted(Label_Numb, std::to_string(Stage));
  SetFitted(Label_Name, ff::cat(r.GetData_Dungeon_Name(Mode), " ", Stage, L(249)));
  // The mode's colour stays on the strip and the frame; the name takes it as far as it reads.
  if (Label_Name) Label_Name->color = menu::ReadableOn(colour, menu::kRowFace);
  for (ff::Sprite* s : Sprite_Color)
    if (s) s->tint = colour;
  if (Sprite_Reward) Sprite_Reward->picture = ff::cat("icon_j_", Mode);
  if (Label_Reward) SetFitted(Label_Reward, ff::cat("x", r.Get_Drop_Armor_Ruby_By_Boss(Mode, Stage)[1]));
  for (ff::Sprite* s : Sprite_Reward_Frame)
    if (s) s->tint = colour;
  const int cleared = rules::at(DataManager::Instance().gameData.Dungeon_Clear, Mode);
  // The stage after the last cleared one is open, later ones are locked: with 3 cleared, stages 1
  // to 3 can be entered or passed, stage 4 only entered, and stage 5 shows the lock.
  Deactive_bool = rules::add(cleared, 1) < Stage;
  show(BTN_ENTER, !Deactive_bool);
  show(BTN_PASS, !Deactive_bool && Stage <= cleared);
  show(OB_LOCK, Deactive_bool);
  CheckBtn();
}

// Without a raid ticket both pictures dim; the presses below do not look at the count.
void Btn_Dungeon::CheckBtn() {
  const bool tickets = Purse::Current().Amount(Count::RaidTicket) > 0;
  alpha(Sprite_Enter, tickets, 0.5f);
  alpha(Sprite_Pass, tickets, 0.5f);
}

// SetUI only shows the lock plate; a locked row disappears when this is called after it.
void Btn_Dungeon::Deactive_This() {
  if (Deactive_bool) object().setActive(false);
}

namespace {
// Presses count when there is no EffectManager, or while its UI_ACTIVE is set.
bool acceptsInput() { return !EffectManager::instance || EffectManager::instance->UI_ACTIVE; }
}  // namespace

void Btn_Dungeon::enter_dungeon() {
  // Looked up at each press, so callbacks filled in after the row was made take effect; an empty
  // one is skipped because calling it would throw std::bad_function_call.
  const auto& presses = engine().context<DungeonPresses>();
  if (acceptsInput() && presses.todungeon) presses.todungeon(Mode, Stage);
}

void Btn_Dungeon::enter_dungeon_pass() {
  const auto& presses = engine().context<DungeonPresses>();
  if (acceptsInput() && presses.todungeon_pass) presses.todungeon_pass(Mode, Stage);
}

std::span<const ff::OpEntry> Btn_Dungeon::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Btn_Dungeon::enter_dungeon>("enter_dungeon"),
      ff::op<&Btn_Dungeon::enter_dungeon_pass>("enter_dungeon_pass"),
      ff::op<&Btn_Dungeon::Deactive_This>("Deactive_This"),
  };
  return table;
}

// Pages of rows ---------------------------------------------------------------------------------

void Row_Pages::Show(int page) {
  const int count = static_cast<int>(Pages.size());
  // Without pages the clamp below would get an upper bound of -1 under its lower bound 0, which is
  // undefined. Page stays as it was and OnPage is not told.
  if (count == 0) return;
  // With 3 pages a request for 5 becomes index 2: the right arrow hides and the label reads "3 /
  // 3".
  Page = std::clamp(page, 0, count - 1);
  for (int i = 0; i < count; ++i) show(Pages[static_cast<std::size_t>(i)], i == Page);
  show(OB_LEFT, Page > 0);
  show(OB_RIGHT, Page < count - 1);
  SetFitted(Label_Page, ff::cat(Page + 1, " / ", count));
  // Told last, so the listener finds the pages, arrows and label already turned.
  if (OnPage) OnPage(Page);
}

void Row_Pages::toleft_page() { topage(Page - 1); }
void Row_Pages::toright_page() { topage(Page + 1); }
// Show clamps, so the arrows need no range test of their own. The click sounds even when the page
// did not change; awake calls Show directly and stays silent.
void Row_Pages::topage(int page) {
  Show(page);
  fx::Sound(fx::sound::Click);
}

std::span<const ff::OpEntry> Row_Pages::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Row_Pages::topage>("topage"),
      ff::op<&Row_Pages::toleft_page>("toleft_page"),
      ff::op<&Row_Pages::toright_page>("toright_page"),
  };
  return table;
}
