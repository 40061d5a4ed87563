#pragma once
// The map loading screen: shown for Time_Next seconds like "Loading", then the map scene of the
// stored "STAGE" (ten stages a map).
#include <array>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// The map of a stage: 0 for stages up to 10, 1 for 11..20, ... 4 for 41..50; -1 above 50, which
// names no map.
int MapIndexForStage(int stage);

class loading_togame : public ff::Component {
 public:
  float streamtime = 0;
  int Time_Next = 2;
  std::array<std::string, 5> NextScene;  // one scene per map
  bool boolscene = true;
  ff::ProgressBar* persent_bar = nullptr;  // required

  void start() override;
  void update(float dt) override;
  void SetSceneName();
};
