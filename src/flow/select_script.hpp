#pragma once
// The stage and difficulty selection: one panel of ten stage buttons per map, arrows between
// the maps, five difficulty buttons; a stage button stores the choice and loads the map's
// loading screen.
#include <string>
#include <vector>

#include "flow/relays.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Select_Script : public ff::Component {
 public:
  FF_PER_ENGINE(Select_Script*, instance) = nullptr;
  // The difficulty chosen, 0..4, kept for the run (the engine's own, so a new run starts afresh).
  static int& Difficult_Int();

  std::vector<ff::Object*> UIOB_MAP;  // one panel per map
  int MAPNUM = 0;
  std::vector<ff::Sprite*> Sprite_Dif;  // one per difficulty
  ff::Label* Label_Dif = nullptr;
  ff::Object* BTN_RIGHT = nullptr;
  ff::Object* BTN_LEFT = nullptr;
  ff::Label* Label_MapName = nullptr;
  ff::Label* Label_Difficult = nullptr;
  // The stage buttons, opened up to the record's highest stage when the scene starts.
  std::vector<class Select_StageButton*> Stage_Buttons;
  // What a tap on a locked stage says ("Clear stage N first"), for a while.
  ff::Label* Label_Locked = nullptr;
  static constexpr float kLockedShown = 2.5f;
  static constexpr int kClearFirstText = 1801;
  void ShowLocked(int stage);
  void update(float dt) override;

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void start() override;
  void toright();
  void toleft();
  void SetDifficult(int s_diff);
  void tostart(int stagenum);
  void SetUI_Map();
  void SetUI_Difficult();

 private:
  float lockedLeft_ = 0;

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {
        ff::op<&Select_Script::toright>("toright"), ff::op<&Select_Script::toleft>("toleft"),
        ff::op<&Select_Script::SetDifficult>("SetDifficult"), ff::op<&Select_Script::tostart>("tostart")};
    return table;
  }
};

// A stage button of the selection: the stage relay, open up to the player's highest stage
// (OpenUpTo) instead of stage 1 alone; a locked one is gray and only sounds the error.
class Select_StageButton : public UIButtonMessageStage {
 public:
  int OpenUpTo = 1;
  ff::Object* Sprite_Lock = nullptr;  // shown over a locked stage
  void onEnable() override;
  void Redraw();

 protected:
  bool MaySend() override;
};

// The highest stage a record has opened: a stage of ten floors opens once the best floor
// reaches its first one; at least stage 1, at most 50.
int HighestOpenStage(int bestFloor);
