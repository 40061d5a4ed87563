#pragma once
// The lobby's announcement: the stored "NOTICE1" (empty when none is stored).
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Lobby_Event : public ff::Component {
 public:
  ff::Label* Label_Event = nullptr;
  int EventNum = 0;
  void start() override;
};
