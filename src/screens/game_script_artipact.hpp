#pragma once
// The artifact page (bottom tab 3) and the power-up page (power sub-tab 0): their purchases,
// the lists redrawn after one, the power-up red dots, and the help pages a new player meets
// when the battle scene starts.
//
// Scene setup: one per scene, after the menu (its scene start must come after the menu's own,
// which resets the overlays); the rows and dots are set by the pages and may be missing.
#include <span>
#include <vector>

#include "platform/engine.hpp"

class Btn_Artifact;
class Btn_Powerup;

class Game_Script_Artipact : public ff::Component {
 public:
  FF_PER_ENGINE(Game_Script_Artipact*, instance) = nullptr;

  std::vector<Btn_Artifact*> Invens_Artifacts;   // empty slots allowed
  std::vector<Btn_Powerup*> BTN_POWERUP_SCRIPT;  // empty slots allowed
  ff::Object* RedPoint_PU = nullptr;
  ff::Object* RedPoint_PU_inbtn = nullptr;
  bool RedPoint_PU_On = false;
  float Stream_Time = 0;
  float Time_Repeat = 0.5f;
  ff::Object* UI_POWERUP_ALL = nullptr;

  void awake() override;
  void start() override;
  // The red-dot clock: the frame's scaled time, SetUI_Stream every Time_Repeat seconds. Run by
  // the page's Frame_Clock, so a run without the page pays nothing for it.
  void Stream(float dt);
  void onDestroy() override;

  void Buy_Artipact(int artipactnum);
  void upgrade_powerup(int pu_num);
  void SetUI_Artifact();
  void SetUI_Powerup();
  void SetTimeScale();
  void SetUI_Stream();

  std::span<const ff::OpEntry> ops() const override;
};
