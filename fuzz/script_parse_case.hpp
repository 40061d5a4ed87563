#pragma once
// One case for the --script parser, shared by the fuzz target and its regression test: any text
// is read into actions or refused with a ScriptError naming its line; every action read has a
// time that is a number of seconds from 0 and the line it came from.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script.hpp"

namespace fuzzcase {

enum class ScriptOutcome { Rejected, Parsed, BadAction };

inline ScriptOutcome scriptCase(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto actions = ff::parseScript(text, "fuzz.script");
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& a : actions)
      if (!std::isfinite(a.at) || a.at < 0 || a.line < 1 || a.line > lines) return ScriptOutcome::BadAction;
    return ScriptOutcome::Parsed;
  } catch (const ff::ScriptError& e) {
    return std::string(e.what()).rfind("fuzz.script:", 0) == 0 ? ScriptOutcome::Rejected : ScriptOutcome::BadAction;
  }
}

}  // namespace fuzzcase
