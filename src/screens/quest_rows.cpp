/*
 * Redraws a quest row from the saved level and the rules' figures for that level. The first start
 * draws it and sets StartBool, which lets onEnable redraw on later showings, while update repeats
 * the draw on a timer. SetUI decides between an open and a finished quest, and hands the open case
 * to CheckBtn, which records Claimable.
 */
#include "screens/quest_rows.hpp"

#include <algorithm>
#include <string>

#include "flow/menu_text.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

void Btn_Quest::start() {
  if (!StartBool) {
    SetUI();
    StartBool = true;
  }
}

void Btn_Quest::onEnable() {
  if (StartBool) SetUI();
}

void Btn_Quest::update(float dt) {
  // The frame that redraws does not add its dt, so the gap is a little longer than Time_Repeat.
  if (Stream_Time > Time_Repeat) {
    SetUI();
    Stream_Time = 0;
  } else {
    Stream_Time += dt;
  }
}

void Btn_Quest::SetUI() {
  auto* r = DataBaseScript::instance;
  if (!r || !DataManager::HasInstance()) return;
  if (BTN_REWARD) BTN_REWARD->send("GetNumb_", Numb);
  if (BTN_VIDEO) BTN_VIDEO->send("GetNumb_", Numb);
  const int L = rules::at(DataManager::Instance().gameData.QuestLv, Numb);
  const auto data = r->Quest_Data(Numb, L);
  const int need = data[0], progress = data[1];
  // At the limit itself the quest is finished: with Max_Stage_Boss at 30, quest 6 ends at level
  // 30.
  const int limit = Numb <= 5 ? 99999 : r->Max_Stage_Boss;
  SetFitted(Label_Reward, std::to_string(r->Quest_Get_Gem(Numb)));
  const std::string name = r->Quest_Text(Numb);
  if (L < limit) {
    show(BTN_REWARD, true);
    show(BTN_VIDEO, true);
    show(OB_MAXLV, false);
    // A need of 0 counts as full and avoids the division; 30 of 40 gives 0.75, 50 of 40 stays at
    // 1.
    const float fill = need > 0 ? std::min(1.0f, static_cast<float>(progress) / static_cast<float>(need)) : 1.0f;
    if (Bar) Bar->value = fill;
    const bool full = progress >= need;
    if (Label_Value) {
      Label_Value->color = full ? ff::Color::rgb(0x99ff00) : ff::colors::white;
      SetFitted(Label_Value, Numb == 3 ? r->SecondToTime_3(progress) + " / " + r->SecondToTime_3(need)
                                       : r->Get_String_Number_Gold(progress) + " / " + r->Get_String_Number_Gold(need));
    }
    // Levels are stored from 0 and shown from 1.
    SetFitted(Label_Name, name + " " + std::to_string(rules::add(L, 1)));
    CheckBtn(full);
  } else {
    show(BTN_REWARD, false);
    show(BTN_VIDEO, false);
    show(OB_MAXLV, true);
    if (Bar) Bar->value = 1;
    if (Label_Value) {
      Label_Value->color = ff::colors::white;
      SetFitted(Label_Value, "Max");
    }
    SetFitted(Label_Name, name + " ");
    // This branch skips CheckBtn, so a true left by an earlier draw has to be cleared here.
    Claimable = false;
  }
}

void Btn_Quest::CheckBtn(bool reached) {
  Claimable = reached;
  const float a = reached ? 1.0f : 0.5f;
  if (Sprite_Reward) Sprite_Reward->alpha = a;
  if (Sprite_Video) Sprite_Video->alpha = a;
}

std::span<const ff::OpEntry> Btn_Quest::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Btn_Quest::SetUI>("SetUI")};
  return table;
}
