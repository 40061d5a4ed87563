#pragma once
// The timed loading screen: shows itself for Time_Next seconds, then loads NextScene once.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class loading : public ff::Component {
 public:
  float streamtime = 0;
  int Time_Next = 2;
  std::string NextScene = "GamePlay";
  bool boolscene = true;
  ff::ProgressBar* persent_bar = nullptr;

  void start() override;
  void update(float dt) override;
  void ToNextScene();
};
