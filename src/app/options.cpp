/*
 * Judges option text for CLI11: a check returns an empty string to accept the value, or the
 * message that refuses it.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace ff::options {

namespace {

std::string secondsProblem(const std::string& text, bool zeroAllowed) {
  double v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  const auto r = std::from_chars(b, e, v, std::chars_format::general);
  const std::string range = zeroAllowed ? "0 to 1e9" : "above 0, at most 1e9";
  // The number must fill the whole text: "10s" stops at the s, so r.ptr falls short of e. "inf"
  // and "nan" do parse, and isfinite turns them away.
  if (text.empty() || r.ec != std::errc{} || r.ptr != e || !std::isfinite(v))
    return "\"" + text + "\" is not a number of seconds (" + range + ")";
  if (v < 0 || (!zeroAllowed && v == 0) || v > kMaxSeconds) return text + " seconds is out of range (" + range + ")";
  return {};
}

}  // namespace

CLI::Validator Seconds() {
  return CLI::Validator([](std::string& s) { return secondsProblem(s, true); }, "SECONDS in 0..1e9");
}

CLI::Validator PositiveSeconds() {
  return CLI::Validator([](std::string& s) { return secondsProblem(s, false); }, "SECONDS in (0, 1e9]");
}

CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        std::uint64_t v = 0;
        const char* b = s.data();
        const char* e = b + s.size();
        const auto r = std::from_chars(b, e, v);
        // 18446744073709551616 is one too many and sets r.ec; "12x" leaves r.ptr before e. Neither
        // wraps nor is cut short.
        if (s.empty() || s.front() < '0' || s.front() > '9' || r.ec != std::errc{} || r.ptr != e)
          return "\"" + s + "\" is not a seed (a whole number from 0 to 18446744073709551615)";
        return {};
      },
      "SEED in 0..18446744073709551615");
}

int exitStatus(const CLI::App& app, const CLI::ParseError& e) {
  // app.exit prints and returns CLI11's own code, which differs by error; all but success become
  // 1.
  const int code = app.exit(e);
  return code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : 1;
}

}  // namespace ff::options
