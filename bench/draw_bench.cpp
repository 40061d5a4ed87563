// Drawing beside its floors. "draw": a 720 x 1280 software frame of the battle (tick and draw),
// drawing what changed and drawing it whole, beside one blended full-screen copy timed in the
// same run. "window", on the display DISPLAY names: the game's start to its first frame shown
// beside a bare SDL window's start to its one frame (alternately, a few times); the game's
// 540 x 960 window at 60 fps with the battle running, its CPU with the focus beside a bare SDL
// clear + present loop at 60 fps and its CPU without the focus beside its CPU with it; its
// resident memory beside the same game with SDL's software renderer chosen up front. The game,
// the loop and the second game run at once.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/fx_calls.hpp"
#include "bench/figures.hpp"
#include "bench/x11_focus.hpp"
#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/sdl/blit.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/store/cached_store.hpp"
#include "scenes/scenes.hpp"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

// The battle past its first two seconds, as the game draws it.
struct Battle {
  ff::MemoryStore store;
  ff::NullAudio audio;
  std::unique_ptr<ff::Engine> engine;
  std::unique_ptr<ff::sdl::SdlRenderer> renderer;
  explicit Battle(ff::sdl::Redraw redraw) {
    for (int h = 0; h < 5; ++h) store.setInt("SKILL_AUTO_" + std::to_string(h), 1);
    store.setInt("HELP", 1);
    ff::Engine::Config config;
    config.prefs = &store;
    config.audio = &audio;
    config.dataDir = FIVEFOLD_SOURCE_DATA_DIR;
    config.seed = 1;
    engine = std::make_unique<ff::Engine>(std::move(config));
    scenes::registerAll(*engine);
    fx::SetLooks(*engine, true);
    engine->loadScene("GamePlay");
    renderer = ff::sdl::makeSoftwareRenderer(FIVEFOLD_SOURCE_DATA_DIR, kWidth, kHeight, ff::sdl::defaultFontFamilies(),
                                             redraw);
    for (int i = 0; i < 120; ++i) frame();
  }
  void frame() {
    engine->tick(1.0f / 60.0f);
    engine->draw(*renderer);
  }
};

// The battle's backdrop as a full-screen picture, blended over a full screen.
struct FullScreenCopy {
  std::vector<std::uint32_t> src, dst;
  SDL_Surface* sdlSrc = nullptr;
  SDL_Surface* sdlDst = nullptr;
  FullScreenCopy() : src(static_cast<std::size_t>(kWidth) * kHeight), dst(src.size(), 0xFF203040u) {
    const std::string file = std::string(FIVEFOLD_SOURCE_DATA_DIR) + "/art/BG_1.svg";
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, kWidth, kHeight) : nullptr;
    if (rw) SDL_RWclose(rw);
    // The drawing keeps its own proportions; the floor stretches it over the whole screen.
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (raw && art) SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
    if (raw && art && SDL_BlitScaled(raw, nullptr, art, nullptr) == 0)
      for (int y = 0; y < kHeight; ++y)
        std::memcpy(&src[static_cast<std::size_t>(y) * kWidth], static_cast<const char*>(art->pixels) + y * art->pitch,
                    kWidth * 4);
    else
      std::fprintf(stderr, "cannot rasterise %s for the floor\n", file.c_str());
    SDL_FreeSurface(art);
    SDL_FreeSurface(raw);
    sdlSrc = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    sdlDst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(sdlSrc, SDL_BLENDMODE_BLEND);
  }
  ~FullScreenCopy() {
    SDL_FreeSurface(sdlSrc);
    SDL_FreeSurface(sdlDst);
  }
  FullScreenCopy(const FullScreenCopy&) = delete;
  FullScreenCopy& operator=(const FullScreenCopy&) = delete;
  void ours() {
    const ff::sdl::PixelRect whole{0, 0, kWidth, kHeight};
    ff::sdl::blit::draw({src.data(), kWidth, kHeight, kWidth}, whole, {dst.data(), kWidth, kHeight, kWidth}, 0, 0,
                        whole, true);
  }
  void sdls() { SDL_BlitSurface(sdlSrc, nullptr, sdlDst, nullptr); }
};

std::vector<bench::Figure> drawFigures() {
  ff::log::setQuiet(true);
  FullScreenCopy copy;
  std::vector<bench::Figure> out;
  struct Row {
    const char* name;
    ff::sdl::Redraw redraw;
    double target;
  };
  for (const Row row : {Row{"software frame, what changed", ff::sdl::Redraw::Changed, 1.3},
                        Row{"software frame, drawn whole", ff::sdl::Redraw::Whole, 2.0}}) {
    Battle b(row.redraw);
    const bench::Pair withOurs = bench::alternateMedians(
        600, [&] { b.frame(); }, [&] { copy.ours(); });
    const bench::Pair withSdl = bench::alternateMedians(
        200, [&] { b.frame(); }, [&] { copy.sdls(); });
    std::ostringstream note;
    note.precision(2);
    note << std::fixed << "floor: the backdrop blended over a 720x1280 screen by our blitter; by SDL's "
         << withSdl.b / 1000 << " ms, ratio " << withOurs.a / withSdl.b;
    out.push_back({row.name, withOurs.a / 1000, withOurs.b / 1000, row.target, "ms", note.str()});
  }
  return out;
}
FIVEFOLD_FIGURE("draw", drawFigures);

// ---- the window ----

struct Proc {
  double cpuSeconds = 0;  // user + system
  double residentMb = 0;
  int threads = 0;
};

Proc readProc(pid_t pid) {
  Proc p;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold spaces.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return p;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  std::vector<std::string> fields;
  while (rest >> field) fields.push_back(field);
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name and state.
  if (fields.size() > 13)
    p.cpuSeconds = (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) p.residentMb = std::stod(line.substr(6)) / 1024.0;
    if (line.rfind("Threads:", 0) == 0) p.threads = std::stoi(line.substr(8));
  }
  return p;
}

}  // namespace

// A bare window's start: one frame cleared and presented by SDL's software renderer, then a line
// on standard error, as the game writes when its first frame is shown. The benchmark runs itself
// with --bare-window for it, so the floor pays a process's start as the game does.
[[noreturn]] void bareWindowOnce() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) _exit(1);
  SDL_SetRenderDrawColor(r, 32, 24, 40, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  std::fputs("the first frame is shown\n", stderr);
  std::fflush(stderr);
  for (;;) SDL_Delay(1000);
}

namespace {

// A bare window: cleared and presented 60 times a second by SDL's software renderer, paced as
// the game paces, until killed.
[[noreturn]] void bareLoop() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) _exit(1);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 deadline = SDL_GetPerformanceCounter();
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 32, 24, 40, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    deadline += static_cast<Uint64>(frequency / 60);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < deadline) SDL_Delay(static_cast<Uint32>(static_cast<double>(deadline - now) * 1000.0 / frequency));
  }
}

// The game in a window on the battle, its standard error to errFd (or nowhere).
pid_t startGame(const std::filesystem::path& profile, bool softwareUpFront, int errFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (softwareUpFront) setenv("SDL_RENDER_DRIVER", "software", 1);
  if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
    dup2(quiet, 1);
    dup2(errFd >= 0 ? errFd : quiet, 2);
  }
  const std::string profileArg = profile.string();
  execl(FIVEFOLD_GAME_EXE, FIVEFOLD_GAME_EXE, "--profile", profileArg.c_str(), "--data", FIVEFOLD_SOURCE_DATA_DIR,
        "--window-height", "960", "--seed", "1", "--scene", "GamePlay", "--seconds", "120",
        static_cast<char*>(nullptr));
  _exit(127);
}

void stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Milliseconds from starting a process to its line saying the first frame is shown; -1 when it
// does not say so within 20 s.
double startToFirstFrame(const std::function<pid_t(int errFd)>& start) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = start(fds[1]);
  close(fds[1]);
  std::string seen;
  double ms = -1;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const auto spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (spent > 20000 || poll(&p, 1, static_cast<int>(20000 - spent)) <= 0) break;
    char buffer[512];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find("first frame is shown") != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      break;
    }
  }
  close(fds[0]);
  stop(pid);
  if (ms < 0) std::fprintf(stderr, "no first frame in 20 s; the process wrote:\n%s\n", seen.c_str());
  return ms;
}

std::vector<bench::Figure> windowFigures() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display)
    return {{"window start to first frame", 0, 0, 3.0, "ms", "skipped: no display"},
            {"window at 60 fps, the battle", 0, 0, 1.5, "%", "skipped: no display"},
            {"window in the background", 0, 0, 0.3, "%", "skipped: no display"},
            {"window resident memory", 0, 0, 1.1, "MB", "skipped: no display"}};
  if (!bench::waitForDisplay(5000))
    return {{"window start to first frame", 0, 0, 3.0, "ms",
             std::string("skipped: the display ") + display + " takes no connection"}};
  namespace fs = std::filesystem;
  std::vector<fs::path> profiles;
  for (const char* which : {"default", "software"}) {
    fs::path dir = fs::temp_directory_path() / ("fivefold-window-bench-" + std::to_string(getpid()) + "-" + which);
    fs::create_directories(dir);
    const std::string set =
        std::string(FIVEFOLD_TOOL_EXE) + " pref set HELP 1 --profile " + dir.string() + " >/dev/null 2>&1";
    if (std::system(set.c_str()) != 0) std::fprintf(stderr, "cannot prepare the profile %s\n", dir.string().c_str());
    // The forecasts' own threads are not the window's cost.
    const std::string quiet =
        std::string(FIVEFOLD_TOOL_EXE) + " pref set REBIRTH_FORECAST 0 --profile " + dir.string() + " >/dev/null 2>&1";
    if (std::system(quiet.c_str()) != 0) std::fprintf(stderr, "cannot prepare the profile %s\n", dir.string().c_str());
    profiles.push_back(dir);
  }
  // The start, as a player starts the game a second time: the first start probes the renderer
  // and keeps its answer in the profile.
  const auto gameStart = [&](int errFd) { return startGame(profiles[0], false, errFd); };
  const auto bareStart = [](int errFd) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(errFd, 2);
    execl("/proc/self/exe", "fivefold-bench", "--bare-window", static_cast<char*>(nullptr));
    _exit(127);
  };
  const double firstStart = startToFirstFrame(gameStart);
  std::vector<double> starts, bareStarts;
  for (int i = 0; i < 5; ++i) {
    starts.push_back(startToFirstFrame(gameStart));
    bareStarts.push_back(startToFirstFrame(bareStart));
  }
  std::sort(starts.begin(), starts.end());
  std::sort(bareStarts.begin(), bareStarts.end());

  const pid_t game = startGame(profiles[0], false);
  const pid_t software = startGame(profiles[1], true);
  const pid_t bare = fork();
  if (bare == 0) bareLoop();
  // The first seconds load and lay out the scene; the window's steady cost is what follows.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const bool gameWindow = bench::giveFocus(game, true);
  // SDL hears of a focus change a fifth of a second late.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  constexpr int kSeconds = 15;
  const Proc game0 = readProc(game), bare0 = readProc(bare);
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  const Proc game1 = readProc(game), bare1 = readProc(bare), soft1 = readProc(software);
  if (gameWindow) bench::giveFocus(game, false);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Proc away0 = readProc(game);
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  const Proc away1 = readProc(game);
  for (const pid_t pid : {game, software, bare}) stop(pid);
  for (const fs::path& dir : profiles) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  const double gameCpu = 100 * (game1.cpuSeconds - game0.cpuSeconds) / kSeconds;
  const double bareCpu = 100 * (bare1.cpuSeconds - bare0.cpuSeconds) / kSeconds;
  const double awayCpu = 100 * (away1.cpuSeconds - away0.cpuSeconds) / kSeconds;
  std::ostringstream startNote, cpuNote, awayNote, memNote;
  startNote.precision(0);
  startNote << std::fixed << "median of 5, the game and a bare SDL window presenting once alternately; game "
            << starts.front() << "-" << starts.back() << " ms, bare " << bareStarts.front() << "-" << bareStarts.back()
            << " ms; the first start, probing, " << firstStart << " ms";
  cpuNote << "floor: SDL clear + present at 60 fps, 540x960, software; over " << kSeconds << " s with the focus";
  awayNote << "floor: the same window with the focus; " << kSeconds << " s without it"
           << (gameWindow ? "" : "; NOT MEASURED: the game's window was not found");
  memNote << game1.threads << " threads; floor: SDL_RENDER_DRIVER=software, " << soft1.threads << " threads";
  return {{"window start to first frame", starts[2], bareStarts[2], 3.0, "ms", startNote.str()},
          {"window at 60 fps, the battle", gameCpu, bareCpu, 1.5, "%", cpuNote.str()},
          {"window in the background", awayCpu, gameCpu, 0.3, "%", awayNote.str()},
          {"window resident memory", game1.residentMb, soft1.residentMb, 1.1, "MB", memNote.str()}};
}
FIVEFOLD_FIGURE("window", windowFigures);

}  // namespace
