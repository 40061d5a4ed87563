/*
 * Drops info lines while either the process-wide flag or the calling thread's own flag is set;
 * warnings and errors are written regardless.
 */
#include "platform/log.hpp"

#include <atomic>
#include <cstdio>

namespace ff::log {

namespace {
std::atomic<bool> quiet{false};
thread_local bool quietHere = false;
}  // namespace

void setQuiet(bool q) { quiet = q; }
void setQuietOnThisThread(bool q) { quietHere = q; }

void write(Level level, std::string_view text) {
  if (level == Level::Info && (quiet || quietHere)) return;
  const char* prefix = level == Level::Info   ? "fivefold: "
                       : level == Level::Warn ? "fivefold: warning: "
                                              : "fivefold: error: ";
  // Built whole first, so that prefix, text and line feed go out in one fwrite call.
  std::string line = prefix;
  line.append(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace ff::log
