#pragma once
// The fast-quest chain: one goal at a time in a small box on the battle screen. The goal is the
// lowest unfinished row of the fast-quest table; its reward moves the chain one row on and
// clears every progress counter (battle/tracking_manager.hpp feeds them). After row 99 the box
// hides for good. The player's choice of open or folded is kept in "LOBBY_FASTQUEST_POPUP".
//
// Scene setup: one per battle scene; the widgets (any may be null, none in the sim) are filled
// by the menu. It re-checks its goal after every save (AfterSave::FastQuests) and after each kill
// report, both registered as it wakes and removed as it goes.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class FastQuest : public ff::Component {
 public:
  FF_PER_ENGINE(FastQuest*, instance) = nullptr;
  enum BoxState : int { Open = 0, Folded = 1, Hidden = 2 };

  int MAX_INDEX_QUEST = 99;
  int State_Open_FQ = Open;
  ff::Object* UI_INVENS_OPEN = nullptr;
  ff::Object* UI_INVENS_CLOSE = nullptr;
  ff::Object* BTN_REWARD_ON = nullptr;
  ff::Object* BTN_REWARD_OFF = nullptr;
  ff::Label* Label_Quest_Name = nullptr;
  ff::Sprite* Sprite_Icon_Quest = nullptr;
  ff::Label* Label_Quest_Reward = nullptr;
  ff::Object* OB_RED_ICON = nullptr;
  bool Bool_Clear_This_Quest = false;
  bool Bool_All_Clear = false;
  int now_quest = 1;
  int fq_quest_type_1 = 0, fq_quest_type_2 = 0;
  int fq_need_value = 0;
  int fq_now_value = 0;
  int fq_reward_type_1 = 0, fq_reward_type_2 = 0;
  int fq_reward_price = 0;
  std::string fq_quest_text;
  int QUEST_TYPE_INS = 0;
  int ins_kill_enemy = 0;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void Check_Fast_Quest_Clear();
  void Check_Fast_Quest_Clear_Enemy_Kill();
  void toopenclose(int numb);
  void toget_reward();

  // The lowest unfinished row, 100 when rows 1..99 are all done.
  int Now_Quest_Index() const;
  int Get_Data_Quest_Now_Value(int q_type_1, int q_type_2) const;
  std::string Get_String_Quest_Name(int q_type_1, int q_type_2) const;
  static std::string Get_Sprite_Reward(int reward_type);
  void Get_Reward(int Reward_Type_1, int Reward_Type_2, int Reward_Price);
  void Reset_All_Value();
  void SetUI_FQ();

  std::span<const ff::OpEntry> ops() const override;

 private:
  void writeGoal(bool reached, int progress);
};
