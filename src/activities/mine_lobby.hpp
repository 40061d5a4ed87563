#pragma once
// The lobby's mine sign: shown while the mine runs, with the gems waiting.
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Mine_Lobby : public ff::Component {
 public:
  ff::Object* BTN_MINE_WORKING = nullptr;
  ff::Label* Label_Mine_Gem = nullptr;

  void start() override { MineCheck(); }
  void update(float dt) override;
  void MineCheck();
};
