/*
 * Stores one probe answer in a small text file and returns it only while the GL set-up is
 * described by the same key. glDriverKey builds that key from the environment, the library files
 * and the kernel's GPU entries. rememberProbe writes three lines (header, key, answer) and
 * rememberedProbe reads them back in that order, so the key has to stay on one line. A file that
 * cannot be read or does not fit this form counts as no answer.
 */
#include "platform/sdl/gl_probe.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files.hpp"

namespace ff::sdl {

namespace {
// Compared as a whole line on reading, so changing this text discards the answers kept before.
constexpr const char* kHeader = "fivefold renderer probe 1";
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The file's real name, size and date, or nothing when it is missing.
void describeFile(std::string& out, const std::filesystem::path& file) {
  std::error_code ec;
  // Links are followed to the real file, so a library link pointed at another version changes the
  // key though its own name stays.
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return;
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return;
  out += real.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "|";
}

// A file that is missing or cannot be opened gives an empty string.
std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// "cpu " needs at least one character after it: "cpu x" passes, "cpu " alone does not.
bool isAnswer(const std::string& a) { return a == "gpu" || a == "none" || (a.size() > 4 && a.rfind("cpu ", 0) == 0); }
}  // namespace

std::vector<std::filesystem::path> glLibraryDirs() {
  std::vector<std::filesystem::path> dirs;
  if (const char* extra = std::getenv("LD_LIBRARY_PATH")) {
    std::stringstream list(extra);
    for (std::string dir; std::getline(list, dir, ':');)
      if (!dir.empty()) dirs.emplace_back(dir);
  }
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib/i386-linux-gnu",
                          "/usr/lib64", "/usr/lib", "/usr/local/lib"})
    dirs.emplace_back(dir);
  return dirs;
}

std::string glDriverKey(const std::vector<std::filesystem::path>& libDirs) {
  std::string key;
  for (const char* var :
       {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
        "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_FILENAMES"}) {
    const char* v = std::getenv(var);
    // An unset variable and an empty one give the same text.
    key += std::string(var) + "=" + (v ? v : "") + "|";
  }
  for (const std::filesystem::path& dir : libDirs) {
    for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLX_nvidia.so.0", "libEGL.so.1",
                            "libEGL_mesa.so.0", "libgallium_dri.so", "libglapi.so.0"})
      describeFile(key, dir / lib);
    // A driver updated in place changes its folder's date.
    struct stat st {};
    if (::stat((dir / "dri").c_str(), &st) == 0)
      key += (dir / "dri").string() + " " + std::to_string(st.st_mtim.tv_sec) + "|";
  }
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields an end iterator, so the loop is
  // skipped instead of throwing.
  for (const auto& card : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
    const std::string name = card.path().filename().string();
    // Keeps the cards themselves, such as card0, and passes over their connectors, such as
    // card0-HDMI-A-1.
    if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos) continue;
    const std::filesystem::path device = card.path() / "device";
    key += name + " " + firstLine(device / "vendor") + " " + firstLine(device / "device") + " " +
           std::filesystem::read_symlink(device / "driver", ec).filename().string() + "|";
  }
  key += firstLine("/proc/driver/nvidia/version");
  // Line breaks would split the key over several lines of the file: rememberProbe refuses such a
  // key, and rememberedProbe reads just one line for it.
  for (char& c : key)
    if (c == '\n' || c == '\r') c = ' ';
  return key;
}

std::string rememberedProbe(const std::filesystem::path& file, const std::string& key) {
  std::string bytes;
  try {
    bytes = readRegularFile(file, kMaxFileBytes);
  } catch (const FileError&) {
    return {};
  }
  std::istringstream in(bytes);
  std::string header, kept, answer;
  if (!std::getline(in, header) || header != kHeader || !std::getline(in, kept) || !std::getline(in, answer)) return {};
  // The answer is checked again on reading, so a damaged last line gives an empty result.
  return kept == key && isAnswer(answer) ? answer : std::string{};
}

bool rememberProbe(const std::filesystem::path& file, const std::string& key, const std::string& answer) {
  if (!isAnswer(answer) || key.find('\n') != std::string::npos) return false;
  // Written beside and renamed over, so a crash leaves the old answer or the new one.
  std::filesystem::path part = file;
  part += ".part";
  try {
    writeWholeFile(part, std::string(kHeader) + "\n" + key + "\n" + answer + "\n");
  } catch (const FileError&) {
    std::error_code ec;
    std::filesystem::remove(part, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (!ec) return true;
  std::filesystem::remove(part, ec);
  return false;
}

}  // namespace ff::sdl
