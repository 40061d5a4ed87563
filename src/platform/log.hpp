#pragma once
// The process log: one line per call on stderr, prefixed with the level.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace ff {

namespace detail {
inline void appendOne(std::string& out, std::string_view s) { out += s; }
inline void appendOne(std::string& out, const char* s) { out += s; }
inline void appendOne(std::string& out, const std::string& s) { out += s; }
inline void appendOne(std::string& out, char c) { out += c; }
inline void appendOne(std::string& out, bool b) { out += b ? "true" : "false"; }
template <class T>
requires std::is_arithmetic_v<T>
void appendOne(std::string& out, T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
}  // namespace detail

// Concatenates texts and numbers: cat("wave ", 12, " of ", 100.5).
template <class... A>
std::string cat(const A&... a) {
  std::string out;
  (detail::appendOne(out, a), ...);
  return out;
}

namespace log {
enum class Level { Info, Warn, Error };
void write(Level level, std::string_view text);
// Silences info lines (tests and the tool keep stderr for what matters).
void setQuiet(bool quiet);
// Silences info lines written from the calling thread only (a run played in the background for
// the player, whose engine would tell again what the game's told).
void setQuietOnThisThread(bool quiet);
template <class... A>
void info(const A&... a) {
  write(Level::Info, cat(a...));
}
template <class... A>
void warn(const A&... a) {
  write(Level::Warn, cat(a...));
}
template <class... A>
void error(const A&... a) {
  write(Level::Error, cat(a...));
}
}  // namespace log

}  // namespace ff
