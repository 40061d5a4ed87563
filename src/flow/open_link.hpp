#pragma once
// Opening an address in the device's browser: only http and https addresses, started without a
// shell. Each run keeps the addresses it opened, and tests put their own opener in place.
#include <functional>
#include <string>
#include <vector>

namespace ff {
class Engine;
}

struct LinkOpener {
  std::function<void(const std::string&)> open;  // empty: the desktop's opener
  std::vector<std::string> opened;
};

// False (nothing opened) for an empty address or one that is not http or https.
bool OpenLink(ff::Engine& engine, const std::string& url);
