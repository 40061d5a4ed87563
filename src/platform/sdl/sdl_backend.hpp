#pragma once
// The SDL2 backends: a window frontend, an offscreen renderer for screenshots, and audio.
// Only this folder includes SDL.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw.hpp"
#include "platform/frontend.hpp"
#include "platform/services.hpp"

namespace ff::sdl {

// The font family of each of the eleven font slots (one per language index).
using FontFamilies = std::array<std::string, 11>;
FontFamilies defaultFontFamilies();

struct WindowOptions {
  std::string title = "Fivefold";
  int height = 960;  // initial window height; the width follows the 9:16 reference
  bool fullscreen = false;
  // Where the renderer probe's answer is kept for the next start (empty: probed every time).
  std::filesystem::path probeFile;
};

// True when a display can be opened (a window may be created); SDL's video is then left started
// for the window.
bool displayAvailable();

// Draws into a memory surface of the given size; needs no display.
// Throws std::runtime_error naming the missing package when a font is not installed.
std::unique_ptr<Renderer> makeOffscreenRenderer(const std::filesystem::path& dataDir, int width = 720,
                                                int height = 1280);

// A resizable portrait window: mouse as touch, Escape and Backspace as the back key, F11 full screen.
std::unique_ptr<Frontend> makeWindowFrontend(const std::filesystem::path& dataDir, const WindowOptions& options);

// SDL_mixer audio; a silent player when no audio device opens.
std::unique_ptr<AudioPlayer> makeAudio(const std::filesystem::path& dataDir);
// The same, opened on a thread of its own while the game starts, and makeClips then adds the
// synthesised clips there (not without a device, where nothing would be heard). Until then the
// player keeps what it is asked (volumes, muting, the music, clips added) and hands it on;
// effects asked for meanwhile are not heard.
std::unique_ptr<AudioPlayer> makeAudioLater(const std::filesystem::path& dataDir,
                                            std::function<void(AudioPlayer&)> makeClips);

}  // namespace ff::sdl
