#pragma once
// The eleven standing quests: each counts one lifetime figure of the record; when it reaches the
// need of the quest's level the player claims 5 gems (10 through the reward offer) and the quest
// moves one level on. The controller keeps the red marker (something to claim) and makes the
// claims; the quest overlay lists the quests (screens/pages_quests.cpp).
//
// Scene setup: one per battle scene. It registers the doubled claim as the grant of reward offer
// 10 as it wakes and removes it as it goes.
#include <functional>

#include "platform/engine.hpp"

class Quest_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Quest_Script*, instance) = nullptr;
  static constexpr int kOfferType = 10;  // the reward offer that doubles a claim

  ff::Object* Red_Icon = nullptr;
  float Stream_Time = 0;
  float Time_Repeat = 1;
  int Max_Quest_Inven = 11;
  // Told after every claim, so the screen redraws its list (the menu's SETUI).
  std::function<void()> OnClaimed;

  void awake() override;
  void start() override { Check_Red_Icon(); }
  void update(float dt) override;
  void onDestroy() override;

  void Check_Red_Icon();
  // Whether any quest can be claimed now.
  bool AnyClaimable() const;
  void QuestEnd(int q_n);
  void QuestEnd_Video(int q_n);
  void Quest_End_VideoView(int q_numb);

  std::span<const ff::OpEntry> ops() const override;

 private:
  void claimed(int q, int gems);
};
