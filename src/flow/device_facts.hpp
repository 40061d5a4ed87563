#pragma once
// Device facts for the screens that ask: version, interface level, model code, tall screens.
#include <string>

#include "platform/engine.hpp"

class Main_Vip : public ff::Component {
 public:
  FF_PER_ENGINE(Main_Vip*, instance) = nullptr;
  std::string Version = FIVEFOLD_VERSION;
  int Now_Api = 0;

  void start() override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  std::string Get_String_Model() const;
  bool Check_Norch() const;

  // The interface level in an operating-system description: the three characters after the
  // first "-" read as an integer, 0 when there is no "-" or they are not a number.
  static int ApiLevel(std::string_view os);
};
