#include "platform/clipboard.hpp"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace ff {
namespace {

std::mutex ownMutex;
std::string own;
std::filesystem::path saveFile;

// A window on a real video driver has the desktop's clipboard; the offscreen and dummy drivers
// (and no video at all) have none.
bool desktopClipboard() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

bool setClipboardText(const std::string& text) {
  if (desktopClipboard()) return SDL_SetClipboardText(text.c_str()) == 0;
  std::lock_guard lock(ownMutex);
  own = text;
  return true;
}

std::string clipboardText() {
  if (desktopClipboard()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  std::lock_guard lock(ownMutex);
  return own;
}

void setSaveTextFile(std::filesystem::path file) {
  std::lock_guard lock(ownMutex);
  saveFile = std::move(file);
}

std::filesystem::path saveTextFile() {
  std::lock_guard lock(ownMutex);
  return saveFile;
}

}  // namespace ff
