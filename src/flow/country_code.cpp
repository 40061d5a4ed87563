/*
 * Stores the device's network country code at awake and hands it out on request.
 */
#include "flow/country_code.hpp"

#include "platform/debug_log.hpp"

void GetCountryCode::awake() {
  instance = this;
  STRING_LANG = engine().device().countryCode;
  // The code is already stored by now; test mode only adds the display.
  if (!TestMode) return;
  auto& b = engine().createUI("CountryCode", &object());
  b.position = {50, 50};
  b.add<ff::Panel>(ff::Vec2{100, 100}, ff::Color::rgb(0x000000, 160), 9000);
  b.add<ff::Label>(STRING_LANG, 28).box(96).depth = 9001;
}

std::string GetCountryCode::GetGDPRCoumtryCode() {
  // Read afresh, whereas STRING_LANG keeps the value from awake.
  const std::string code = engine().device().countryCode;
  DebugLine("COUNTRY NAME :::: " + code);
  return code;
}

std::string NetworkCountryCode(ff::Engine& engine) {
  if (GetCountryCode::instance) return GetCountryCode::instance->GetGDPRCoumtryCode();
  return engine.device().countryCode;
}
