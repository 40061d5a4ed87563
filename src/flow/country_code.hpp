#pragma once
// The mobile network's country code as the device reports it (the --country device fact);
// empty without a network.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class GetCountryCode : public ff::Component {
 public:
  FF_PER_ENGINE(GetCountryCode*, instance) = nullptr;
  std::string STRING_LANG;
  bool TestMode = false;  // shows the code on a small button at the top left

  void awake() override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  std::string GetGDPRCoumtryCode();
};

// The network country code of the running engine's device, through the component when one is
// in the scene (it logs the code), else straight from the device facts.
std::string NetworkCountryCode(ff::Engine& engine);
