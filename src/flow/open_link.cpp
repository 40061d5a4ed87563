/*
 * Checks an address's scheme, records it and hands it to the run's opener, or to xdg-open when
 * none is set. A true result means the address was handed on, not that a browser showed it.
 */
#include "flow/open_link.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine.hpp"
#include "platform/log.hpp"

extern char** environ;

namespace {
bool WebAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void DesktopOpen(const std::string& url) {
  // xdg-open is handed the address as one argument; no shell ever sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    ff::log::warn("could not start xdg-open for ", url);
    return;
  }
  int status = 0;
  // Reaps the child so no zombie stays behind; the caller blocks until xdg-open exits.
  waitpid(pid, &status, 0);
}
}  // namespace

bool OpenLink(ff::Engine& engine, const std::string& url) {
  if (!WebAddress(url)) {
    if (!url.empty()) ff::log::warn("not opening \"", url, "\": only http and https addresses open");
    return false;
  }
  auto& opener = engine.context<LinkOpener>();
  opener.opened.push_back(url);
  if (opener.open) opener.open(url);
  else DesktopOpen(url);
  return true;
}
