// The desktop window: a resizable portrait window keeping the reference aspect with bars, mouse
// (and touch, which SDL turns into mouse events) as the pointer, Escape and Backspace as the
// back key, the game's own keys (1-5, Space, Tab, Shift+Tab, Q, M), F11 for full screen, and frame pacing that all but
// sleeps while minimised and, in the background, draws a few frames a second while the game runs on at its full rate.
#include <SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/keys.hpp"
#include "platform/log.hpp"
#include "platform/sdl/gl_probe.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/window_manager.hpp"

namespace ff::sdl {

namespace {

// Digits by their place on the keyboard (they need Shift on some layouts); letters by their meaning,
// or by their place where the layout has no Latin letters.
std::optional<Key> gameKey(const SDL_Keysym& k) {
  const SDL_Scancode digits[5] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5};
  const SDL_Keycode pad[5] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5};
  for (int i = 0; i < 5; ++i)
    if (k.scancode == digits[i] || k.sym == pad[i]) return static_cast<Key>(static_cast<int>(Key::Digit1) + i);
  if (k.sym == SDLK_SPACE) return Key::Space;
  if (k.sym == SDLK_TAB) return (k.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
  const bool latin = k.sym >= SDLK_a && k.sym <= SDLK_z;
  if (k.sym == SDLK_q || (!latin && k.scancode == SDL_SCANCODE_Q)) return Key::Q;
  if (k.sym == SDLK_m || (!latin && k.scancode == SDL_SCANCODE_M)) return Key::M;
  return std::nullopt;
}

// Seconds of game time a single frame may advance at most, so a stall is not one huge step.
constexpr double kMaxFrameTime = 0.1;
// Hidden, the game ticks this often: enough to keep its clocks honest, close to idle for the CPU.
constexpr int kHiddenTicksPerSecond = 10;
// In the background (another window has the focus) the window wakes this often, ticks the game
// through the frames it owes at the full rate's step, and draws the last of them.
constexpr int kBackgroundWakesPerSecond = 10;
// Game time owed in the background beyond this is dropped, as a stall drops it in the foreground.
constexpr double kMaxOwed = 0.5;
// The setting that lets the background save CPU (on unless turned off).
constexpr const char* kBackgroundSetting = "BG_SAVE_CPU";

// displayAvailable's start of SDL's video, kept for the window that follows it, so the display
// is not opened twice; dropped before a probe child starts, which must start its own.
bool videoKept = false;

void dropKeptVideo() {
  if (!videoKept) return;
  videoKept = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool isRealDriver(const char* driver) {
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

// The name of the GL driver behind r when it rasterises on the CPU (Mesa's llvmpipe, softpipe or
// swrast); empty for a GPU, or for a renderer that is not GL at all.
std::string cpuGlDriver(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  void* address = SDL_GL_GetProcAddress("glGetString");
  if (!address) return {};
  GetString getString = nullptr;
  static_assert(sizeof getString == sizeof address);
  std::memcpy(&getString, &address, sizeof address);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return {};
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast"})
    if (std::strstr(name, cpu)) return name;
  return {};
}

// What the GL probe found: whether the window should try the accelerated renderer, and why not.
struct GlProbe {
  bool tryAccelerated = true;
  std::string cpuDriver;  // the CPU-drawing GL driver found, when that is why not
};

// Asks for an accelerated renderer on a hidden window and names what it drew with: "gpu",
// "cpu <driver>" or "none". Needs SDL's video started.
std::string probeAnswer() {
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (!w) return "none";
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
  if (!r) return "none";
  const std::string cpu = cpuGlDriver(r);
  return cpu.empty() ? "gpu" : "cpu " + cpu;
}

GlProbe fromAnswer(const std::string& answer) {
  if (answer == "gpu") return {};
  if (answer.rfind("cpu ", 0) == 0) return {false, answer.substr(4)};
  return {false, {}};
}

// Asks a child process which renderer draws here (see probeGl); empty when no child can be had.
std::string probeInChild() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    std::string answer = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? probeAnswer() : "none";
    answer += '\n';
    [[maybe_unused]] const ssize_t written = write(fds[1], answer.data(), answer.size());
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  bool hung = false;
  constexpr int kProbeTimeoutMs = 10000;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const int left = kProbeTimeoutMs - static_cast<int>(spent.count());
    pollfd p{fds[0], POLLIN, 0};
    const int ready = left > 0 ? poll(&p, 1, left) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      kill(pid, SIGKILL);
      log::warn("the GL probe did not answer; drawing in software");
      hung = true;
      break;
    }
    char buffer[256];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  // Whatever else it said, a child that hung or crashed means drawing in software.
  if (hung || (answer != "gpu" && answer.rfind("cpu ", 0) != 0)) answer = "none";
  return answer;
}

// The probe runs in a child process before the game's own video starts: a GL driver once loaded
// keeps its libraries (LLVM alone is tens of MB resident) and its rasteriser threads until the
// process ends, even when its renderer is destroyed and the software renderer draws instead. A
// child that exits takes them along. A child that crashes or hangs (a broken driver) means
// drawing in software. The child costs a good part of a start (a GL context made and dropped),
// so its answer is kept in the profile beside what the GL drivers are, and asked again only
// when they change. With SDL_RENDER_DRIVER set, or no child to be had, the window asks itself.
GlProbe probeGl(const std::filesystem::path& keptIn) {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // A child may only start its own video: one begun here would share this process's connection.
  if ((hint && *hint) || (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !videoKept)) return {};
  const std::string key = keptIn.empty() ? std::string{} : glDriverKey(glLibraryDirs());
  if (!keptIn.empty())
    if (const std::string kept = rememberedProbe(keptIn, key); !kept.empty()) return fromAnswer(kept);
  dropKeptVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return {};
  const std::string answer = probeInChild();
  if (answer.empty()) return {};
  if (!keptIn.empty() && !rememberProbe(keptIn, key, answer))
    log::warn("cannot keep the renderer probe's answer in ", keptIn.string());
  return fromAnswer(answer);
}

class VideoSubsystem {
 public:
  VideoSubsystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(cat("cannot open the display: ", SDL_GetError()));
    dropKeptVideo();  // now this one's
  }
  ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

class WindowFrontend final : public Frontend {
 public:
  WindowFrontend(const std::filesystem::path& dataDir, const WindowOptions& options)
      : probe_(probeGl(options.probeFile)) {
    if (!isRealDriver(SDL_GetCurrentVideoDriver())) throw std::runtime_error("no display to open a window on");
    const int height = std::max(480, options.height);
    const int width = static_cast<int>(std::lround(height * kRefWidth / kRefHeight));
    // Hidden until drawing and full screen are settled, so it shows once, as it will stay.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_.reset(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!window_) throw std::runtime_error(cat("cannot open the window: ", SDL_GetError()));
    SDL_SetWindowMinimumSize(window_.get(), 270, 480);

    // A software-drawn frame goes straight to the display: presenting it through a GL texture, as
    // SDL otherwise does, costs more than drawing it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The engine paces the frames itself, so no vsync; a GPU renderer when there is one.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A click that focuses the window is a tap too, as a touch would be.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_Renderer* r = nullptr;
    if (!probe_.tryAccelerated) {
      if (!probe_.cpuDriver.empty())
        log::info("the GL driver (", probe_.cpuDriver, ") draws on the CPU; SDL's software renderer is cheaper here");
      else
        log::warn("no accelerated renderer; drawing in software");
    } else if (r = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED); !r) {
      log::warn("no accelerated renderer (", SDL_GetError(), "); drawing in software");
    } else if (const std::string gl = cpuGlDriver(r); !gl.empty()) {
      log::info("the GL driver (", gl, ") draws on the CPU; SDL's software renderer is cheaper here");
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
    if (!r) r = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE);
    if (!r) throw std::runtime_error(cat("cannot draw into the window: ", SDL_GetError()));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) log::info("drawing with SDL's ", info.name, " renderer");
    // Only what changed is drawn again. SDL's software renderer draws into the window's own
    // surface, which keeps its pixels between frames; a GPU back buffer does not, so there the
    // frame is kept in a texture.
    const Redraw redraw = info.name && std::strcmp(info.name, "software") == 0 ? Redraw::Changed
                          : (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0     ? Redraw::Canvas
                                                                               : Redraw::Whole;
    renderer_ = std::make_unique<SdlRenderer>(r, nullptr, dataDir, defaultFontFamilies(), redraw);
    softwareWindow_ = redraw == Redraw::Changed;
    if (options.fullscreen) setFullscreen(true);
    SDL_ShowWindow(window_.get());
    // Attaching a renderer and showing the window come as window events; they are no pause.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);

    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    deadline_ = last_;
  }

  ~WindowFrontend() override {
    renderer_.reset();
    window_.reset();
  }

  bool pump(Engine& engine) override {
    // In the background, the frames owed run one after another; events are read once a wake
    // (and at least as often on a machine too slow to catch up).
    const Uint64 now = SDL_GetPerformanceCounter();
    if (midBatch_ && now - lastPumped_ < wakePeriod()) return true;
    lastPumped_ = now;
    applyScreenSaver(engine);
    followTextInput(engine);
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT: open = windowEvent(e.window) && open; break;
        case SDL_TEXTINPUT: engine.typeText(e.text.text); break;
        case SDL_KEYDOWN:
          // While a text field has the focus, Backspace erases (held, it repeats) and Enter
          // confirms; the game's letter keys are the field's.
          if (textInput_ && e.key.keysym.sym == SDLK_BACKSPACE) {
            engine.eraseKey();
            break;
          }
          if (e.key.repeat) break;
          if (textInput_ && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
            engine.enterKey();
            break;
          }
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK)
            engine.backKey();
          else if (textInput_)
            break;
          else if (e.key.keysym.sym == SDLK_F11)
            toggleFullscreen();
          else if (const auto key = gameKey(e.key.keysym))
            engine.keyPress(*key);
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            const Vec2 p = toReference(e.button.x, e.button.y);
            if (Viewport::insideReference(p)) {
              down_ = true;
              engine.pointerMove(p);
              engine.pointerDown(p);
            }
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && down_) {
            // A press that began inside ends wherever the pointer went, held to the game area.
            down_ = false;
            engine.pointerUp(clampToReference(toReference(e.button.x, e.button.y)));
          }
          break;
        case SDL_MOUSEMOTION: {
          const Vec2 p = toReference(e.motion.x, e.motion.y);
          if (down_)
            engine.pointerMove(clampToReference(p));
          else if (Viewport::insideReference(p))
            engine.pointerMove(p);
          break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: renderer_->dropTextures(); break;
        default: break;
      }
    }
    // Judged from the window's state once the queue is empty, so a hide and show in one batch
    // (as when a renderer is attached) does not pause the game.
    if (visibilityChanged_) {
      visibilityChanged_ = false;
      const Uint32 flags = SDL_GetWindowFlags(window_.get());
      setVisible(engine, (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0);
    }
    if (backgroundAsked_) {
      backgroundAsked_ = false;
      setBackground(engine.prefs().getInt(kBackgroundSetting, 1) != 0);
    }
    return open;
  }

  float frameTime() override {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    // Hidden, the game ticks as it always did, whatever the focus.
    if (!background_ || !visible_) return static_cast<float>(std::min(dt, kMaxFrameTime));
    // One step of the full rate out of the time owed; the last step of a wake is drawn, at most
    // kBackgroundWakesPerSecond times a second.
    const float step = 1.0f / static_cast<float>(fps_);
    // A wake by an event a little early runs a step ahead: the debt comes off the next wake.
    owed_ = std::min(owed_ + dt, kMaxOwed) - step;
    drawDue_ = owed_ < step && now - lastDrawn_ + wakePeriod() / 20 >= wakePeriod();
    if (drawDue_) lastDrawn_ = now;
    return step;
  }

  Renderer* renderer() override { return renderer_.get(); }
  bool visible() const override { return visible_; }
  bool drawsEveryFrame() const override { return !background_ || drawDue_; }
  void present() override {
    if (!presented_) {
      presented_ = true;
      log::info("the first frame is shown");
    }
    if (!softwareWindow_) {
      SDL_RenderPresent(renderer_->sdlRenderer());
      return;
    }
    // Drawn in software into the window's own pixels: only the parts drawn again go to the display.
    SDL_RenderFlush(renderer_->sdlRenderer());
    const auto& parts = renderer_->lastRedrawn();
    if (parts.empty()) return;
    updated_.clear();
    for (const PixelRect& p : parts) updated_.push_back({p.x, p.y, p.w, p.h});
    SDL_UpdateWindowSurfaceRects(window_.get(), updated_.data(), static_cast<int>(updated_.size()));
  }

  void pace(int targetFrameRate) override {
    fps_ = targetFrameRate > 0 ? targetFrameRate : 60;
    if (background_ && visible_) return paceBackground();
    const int fps = visible_ ? fps_ : kHiddenTicksPerSecond;
    const Uint64 period = static_cast<Uint64>(frequency_ / fps);
    deadline_ += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    // Fell behind by more than a frame (a stall, a slow frame): start counting afresh, no burst.
    if (now > deadline_ + period || deadline_ > now + 2 * period) deadline_ = now;
    if (now >= deadline_) return;
    // One sleep to the deadline: the kernel wakes us within a fraction of a millisecond, and a
    // frame of 16 ms needs no closer. Short sleeps in a row, or yielding, cost more CPU than a
    // whole frame of the battle drawn.
    const auto wait =
        std::chrono::nanoseconds(static_cast<std::int64_t>(static_cast<double>(deadline_ - now) * 1e9 / frequency_));
    std::this_thread::sleep_for(wait);
  }

 private:
  Uint64 wakePeriod() const { return static_cast<Uint64>(frequency_ / kBackgroundWakesPerSecond); }

  // Straight on while a step is owed; else asleep until the next wake, or until an event (the
  // focus coming back) wakes the window at once.
  void paceBackground() {
    const Uint64 now = SDL_GetPerformanceCounter();
    midBatch_ = owed_ + static_cast<double>(now - last_) / frequency_ >= 1.0 / fps_;
    if (midBatch_) return;
    wake_ += wakePeriod();
    if (now > wake_ + wakePeriod() || wake_ > now + 2 * wakePeriod()) wake_ = now + wakePeriod();
    if (now >= wake_) return;
    const double ms = std::ceil(static_cast<double>(wake_ - now) * 1000.0 / frequency_);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }

  // In the background only when the setting lets it; back in front, frames are timed afresh.
  void setBackground(bool allowed) {
    const bool background = !focused_ && allowed;
    if (background == background_) return;
    background_ = background;
    midBatch_ = false;
    owed_ = 0;
    drawDue_ = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    deadline_ = wake_ = now;
    lastDrawn_ = now - wakePeriod();
  }

  bool windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE: return false;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_EXPOSED:
        visibilityChanged_ = true;
        renderer_->invalidate();
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: renderer_->invalidate(); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        backgroundAsked_ = true;
        break;
      default: break;
    }
    return true;
  }

  void setVisible(Engine& engine, bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!visible && down_) {
      down_ = false;
      engine.pointerUp(lastPointer_);
    }
    engine.pause(!visible);
  }

  void toggleFullscreen() { setFullscreen(!fullscreen_); }

  // Where a window manager does full screen, it is asked to; on a bare X server the window
  // itself covers the display, borderless, and comes back to where and how large it was. Either
  // way the window is resized to what it was before leaving, as SDL may not hear of a size that
  // nobody changed.
  void setFullscreen(bool on) {
    if (on == fullscreen_) return;
    SDL_Window* w = window_.get();
    if (on) {
      SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
      byManager_ = windowManagerDoesFullscreen(w);
      SDL_Rect display{};
      if (byManager_) {
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &display) == 0) {
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, display.x, display.y);
        SDL_SetWindowSize(w, display.w, display.h);
      } else {
        return;
      }
    } else if (byManager_) {
      SDL_SetWindowFullscreen(w, 0);
      SDL_SetWindowSize(w, windowed_.w, windowed_.h);
    } else {
      SDL_SetWindowSize(w, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
      SDL_SetWindowBordered(w, SDL_TRUE);
    }
    fullscreen_ = on;
    renderer_->invalidate();
  }

  // SDL sends typed text only while text input is on: on while a text field has the focus.
  void followTextInput(Engine& engine) {
    if (engine.textInput() == textInput_) return;
    textInput_ = engine.textInput();
    if (textInput_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  void applyScreenSaver(Engine& engine) {
    const bool keepAwake = engine.time().screenNeverSleeps;
    if (keepAwake == keptAwake_) return;
    keptAwake_ = keepAwake;
    if (keepAwake)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }

  // Mouse positions come in window points; the renderer draws in pixels (more of them on HiDPI).
  Vec2 toReference(int x, int y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const Viewport vp = renderer_->viewport();
    const float sx = ww > 0 ? static_cast<float>(vp.width) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(vp.height) / static_cast<float>(wh) : 1;
    const Vec2 p = vp.toReference({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    lastPointer_ = clampToReference(p);
    return p;
  }
  static Vec2 clampToReference(Vec2 p) { return {std::clamp(p.x, 0.0f, kRefWidth), std::clamp(p.y, 0.0f, kRefHeight)}; }

  GlProbe probe_;  // first: before this process starts its own video
  VideoSubsystem video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SdlRenderer> renderer_;
  double frequency_ = 1;
  Uint64 last_ = 0;
  Uint64 deadline_ = 0;
  bool visible_ = true;
  bool softwareWindow_ = false;
  bool presented_ = false;
  std::vector<SDL_Rect> updated_;
  bool down_ = false;
  bool textInput_ = true;  // SDL may start with text input on: the first pump turns it off
  bool fullscreen_ = false;
  bool byManager_ = false;  // the window manager holds the full screen (else the window covers the display)
  SDL_Rect windowed_{};     // where the window was before full screen
  bool visibilityChanged_ = false;
  int fps_ = 60;
  bool focused_ = true;           // until told otherwise: a window without a window manager may never hear
  bool backgroundAsked_ = false;  // the focus changed: judged, with the setting, once the queue is empty
  bool background_ = false;
  double owed_ = 0;        // background: real seconds not yet ticked
  bool drawDue_ = false;   // background: this frame is drawn
  bool midBatch_ = false;  // background: more frames owed before the next sleep
  Uint64 lastDrawn_ = 0, wake_ = 0, lastPumped_ = 0;
  bool keptAwake_ = true;  // SDL keeps the screen awake unless told otherwise
  Vec2 lastPointer_;
};

}  // namespace

bool displayAvailable() {
  // Without a display named, probing would only make the Wayland client complain on stderr; a
  // driver chosen explicitly (SDL_VIDEODRIVER) is still tried.
  const auto set = [](const char* var) {
    const char* v = SDL_getenv(var);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
  if (videoKept) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool real = isRealDriver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
  if (real)
    videoKept = true;  // for the window that follows
  else
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

std::unique_ptr<Frontend> makeWindowFrontend(const std::filesystem::path& dataDir, const WindowOptions& options) {
  return std::make_unique<WindowFrontend>(dataDir, options);
}

}  // namespace ff::sdl
