// Start-up of the SDL libraries the backend shares; the backends themselves live beside this file
// (renderer, fonts, pictures, text, window, audio).
#include "platform/sdl/sdl_backend.hpp"

#include <stdexcept>

#include "platform/log.hpp"
#include "platform/sdl/sdl_common.hpp"

namespace ff::sdl {

TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) throw std::runtime_error(cat("the font library cannot start: ", TTF_GetError()));
}

TtfLibrary::~TtfLibrary() { TTF_Quit(); }

}  // namespace ff::sdl
