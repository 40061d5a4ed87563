// Placeholder until the SDL backend lands: no display, no pictures.
#include "platform/sdl/sdl_backend.hpp"

#include <stdexcept>

#include "platform/headless/null_audio.hpp"

namespace ff::sdl {

FontFamilies defaultFontFamilies() { return {}; }
bool displayAvailable() { return false; }
std::unique_ptr<Renderer> makeOffscreenRenderer(const std::filesystem::path&, int, int) {
  throw std::runtime_error("the SDL renderer is not built yet");
}
std::unique_ptr<Frontend> makeWindowFrontend(const std::filesystem::path&, const WindowOptions&) {
  throw std::runtime_error("the SDL window is not built yet");
}
std::unique_ptr<AudioPlayer> makeAudio(const std::filesystem::path&) { return std::make_unique<NullAudio>(); }

}  // namespace ff::sdl
