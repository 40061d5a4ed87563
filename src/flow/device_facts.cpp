/*
 * Publishes the version and interface level at start, and works out the model code and screen
 * shape on request.
 */
#include "flow/device_facts.hpp"

#include <cctype>
#include <charconv>

void Main_Vip::start() {
  instance = this;
  engine().prefs().setString("VERSION", Version);
  Now_Api = ApiLevel(engine().device().os);
}

int Main_Vip::ApiLevel(std::string_view os) {
  const auto dash = os.find('-');
  if (dash == std::string_view::npos) return 0;
  // "API-33 (x" gives "33 ", trimmed to 33; "-9/x" gives "9/x", which is not wholly a number, so
  // 0.
  std::string_view three = os.substr(dash + 1, 3);
  while (!three.empty() && std::isspace(static_cast<unsigned char>(three.front()))) three.remove_prefix(1);
  while (!three.empty() && std::isspace(static_cast<unsigned char>(three.back()))) three.remove_suffix(1);
  // from_chars does not accept a leading plus.
  if (!three.empty() && three.front() == '+') three.remove_prefix(1);
  int v = 0;
  auto r = std::from_chars(three.data(), three.data() + three.size(), v);
  return r.ec == std::errc{} && r.ptr == three.data() + three.size() && !three.empty() ? v : 0;
}

std::string Main_Vip::Get_String_Model() const {
  // Characters, not bytes: count UTF-8 lead bytes.
  const std::string& m = engine().device().model;
  std::size_t chars = 0, cut = m.size();
  for (std::size_t i = 0; i < m.size(); ++i) {
    if ((static_cast<unsigned char>(m[i]) & 0xC0) == 0x80) continue;
    if (chars == 4) cut = i;
    ++chars;
  }
  // Five characters or more give the first four, "SM-G991" becoming "SM-G"; shorter models give an
  // empty string.
  return chars >= 5 ? m.substr(0, cut) : std::string();
}

bool Main_Vip::Check_Norch() const {
  const auto& d = engine().device();
  // 1080 by 2400 is 0.45 and counts as tall; 1080 by 1920 is 0.56 and does not.
  return d.screenHeight > 0 && static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) < 0.5f;
}
