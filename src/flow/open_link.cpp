/*
 * Checks an address, records it and hands it to the engine's own opener if one is set, otherwise
 * to the browser.
 */
#include "flow/open_link.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/web.hpp"

bool OpenLink(ff::Engine& engine, const std::string& url) {
  if (!ff::web::IsWebAddress(url) || url.size() > ff::web::kMaxOpenedAddress) {
    if (!url.empty()) ff::log::warn("not opening \"", url, "\": only http and https addresses open");
    return false;
  }
  auto& opener = engine.context<LinkOpener>();
  // Recorded before the opening is tried, so an address stays listed even when the browser fails
  // to start.
  opener.opened.push_back(url);
  if (opener.open)
    opener.open(url);
  else if (!ff::web::OpenInBrowser(url))
    ff::log::warn("could not start xdg-open for ", url);
  return true;
}
