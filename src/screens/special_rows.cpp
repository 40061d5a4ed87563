/*
 * Fills the special page's rows from the saved levels, ownership flags and honer, with names,
 * texts and limits from the rules. The two row types draw first in start, and StartBool then lets
 * onEnable redraw them. The popup works the other way: it reads nothing from the record, is sent
 * its result as a list of numbers, and destroys its own object when its time is up or toclose is
 * called.
 */
#include "screens/special_rows.hpp"

#include <string>

#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

constexpr ff::Color kMagenta{255, 0, 255, 255};

// The record keeps one list per hero, so the hero number picks the field. h is not checked here
// and has to be 0 to 4; SetUI makes sure of that before calling.
const std::vector<std::int32_t>& levelsOf(const GameData& g, int h) {
  const std::vector<std::int32_t>* a[5] = {&g.Sp_1, &g.Sp_2, &g.Sp_3, &g.Sp_4, &g.Sp_5};
  return *a[h];
}
const std::vector<bool>& ownedOf(const GameData& g, int h) {
  const std::vector<bool>* a[5] = {&g.Sp_1_bool, &g.Sp_2_bool, &g.Sp_3_bool, &g.Sp_4_bool, &g.Sp_5_bool};
  return *a[h];
}

}  // namespace

void Btn_Speacial::start() {
  if (!StartBool) {
    SetUI();
    StartBool = true;
  }
}

void Btn_Speacial::onEnable() {
  if (StartBool) SetUI();
}

void Btn_Speacial::SetUI() {
  auto* r = DataBaseScript::instance;
  if (!r || !DataManager::HasInstance() || Type_ < 0 || Type_ > 4) return;
  const GameData& g = DataManager::Instance().gameData;
  const int L = rules::at(levelsOf(g, Type_), Numb);
  const bool opened = rules::at(ownedOf(g, Type_), Numb);
  Max_Lv = r->MAX_SPEACIAL_LV;
  SetFitted(Label_Lv, "Lv." + std::to_string(L));
  SetFitted(Label_Name, ff::cat(r->GetData_Speacial_Name(Type_, Numb), " (Lv.", L, " / ", Max_Lv, ")"));
  // Hero 4's fourth ability is a count, not a percentage.
  const bool percent = !(Type_ == 4 && Numb == 3);
  SetFitted(Label_Text, ff::cat(r->GetData_Speacial_Text(Type_, Numb), " [99ff00]+",
                                r->GetData_Speacial_Data(Type_, Numb, L), "[-]", percent ? "%" : ""));
  auto colour = [this](ff::Color c) {
    if (Sprite_Frame) Sprite_Frame->tint = c;
    if (Label_Name) Label_Name->color = c;
  };
  // The maximum level is tested before ownership, so such a row shows no lock whatever its flag
  // says.
  if (L >= Max_Lv) {
    colour(kMagenta);
    for (ff::Object* o : OB_LOCK) show(o, false);
    show(OB_MAXLV, true);
    return;
  }
  // Hidden again on every draw below the maximum, in case the row last showed another state.
  show(OB_MAXLV, false);
  for (ff::Object* o : OB_LOCK) show(o, !opened);
  colour(opened ? kMagenta : ff::colors::gray);
  // Has to follow the level text written above, which it blanks for a locked ability.
  if (!opened) SetFitted(Label_Lv, "");
}

void Btn_Open_Ability::start() {
  if (!StartBool) {
    SetUI();
    StartBool = true;
  }
}

void Btn_Open_Ability::onEnable() {
  if (StartBool) SetUI();
}

void Btn_Open_Ability::SetUI() {
  auto* r = DataBaseScript::instance;
  if (!r || !DataManager::HasInstance()) return;
  Price_This = r->PRICE_SPEACIAL_OPEN;
  SetFitted(Label_Price, std::to_string(Price_This));
  // Having exactly the price is enough for full brightness. This sets the look alone; the press is
  // not blocked here.
  if (Sprite_Btn) Sprite_Btn->alpha = DataManager::Instance().gameData.Honer >= Price_This ? 1.0f : 0.5f;
}

std::span<const ff::OpEntry> Btn_Open_Ability::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Btn_Open_Ability::SetUI>("SetUI")};
  return table;
}

void Sp_Popup_ob::SetUI_SP(const std::vector<int>& d) {
  auto* r = DataBaseScript::instance;
  // Four entries are required even for outcomes that do not use the level, so the reads below stay
  // in range.
  if (!r || d.size() < 4) return;
  std::string name = r->GetData_Speacial_Name(d[0], d[1]);
  // Outcomes other than 1 and 2 fall through to "UNLOCK". For {1, 2, 1, 5} the top reads "LEVEL
  // UP" and the name ends in " LV.5".
  if (d[2] == 2) {
    SetFitted(Label_Top, "FAIL");
  } else if (d[2] == 1) {
    SetFitted(Label_Top, "LEVEL UP");
    name += " LV." + std::to_string(d[3]);
  } else {
    SetFitted(Label_Top, "UNLOCK");
  }
  SetFitted(Label_Name, name);
  SetFitted(Label_Text, r->GetData_Speacial_Text(d[0], d[1]));
}

void Sp_Popup_ob::toclose() { object().destroy(); }

ff::Routine Sp_Popup_ob::WaitClose() {
  // Counted in unscaled time, so the game's speed neither shortens nor stretches the showing.
  co_await ff::waitUnscaled(kShownFor);
  toclose();
}

std::span<const ff::OpEntry> Sp_Popup_ob::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Sp_Popup_ob::SetUI_SP>("SetUI_SP"),
                                          ff::op<&Sp_Popup_ob::toclose>("toclose")};
  return table;
}

void Label_Passive_Speacial::SetText(const std::string& text) {
  // Without an assigned label it writes to the one on its own object.
  SetFitted(Label_This ? Label_This : object().get<ff::Label>(), text);
}

std::span<const ff::OpEntry> Label_Passive_Speacial::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Label_Passive_Speacial::SetText>("SetText")};
  return table;
}
