#pragma once
// Web access as the game sees it: a download by address on a worker thread, whose answer the
// main thread picks up when it is ready, and opening an address in the desktop's browser.
// The only place that sees libcurl.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace ff::web {

struct Limits {
  long connectMs = 5000;            // to reach the server
  long totalMs = 12000;             // for the whole answer
  std::size_t maxBytes = 1u << 20;  // an answer larger than this is an error
};
// Texts (the sheet, the banner document) and pictures have limits of their own.
inline constexpr Limits kTextLimits{5000, 12000, 1u << 20};
inline constexpr Limits kPictureLimits{5000, 15000, 4u << 20};

struct Answer {
  bool ok = false;
  std::string body;   // empty unless ok
  std::string error;  // why not, for the log
};

// Whether the address is an http or https one (the only ones fetched or opened).
bool IsWebAddress(std::string_view url);

// Downloads on a thread of its own from the moment it is made. The main thread asks ready()
// each frame and takes() the answer once; dropping the download cancels it at once.
class Download {
 public:
  Download(std::string url, Limits limits);
  ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  bool ready() const { return done_.load(std::memory_order_acquire); }
  // The answer, once ready (an empty one after the first take).
  Answer take();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

// The same download, waited for (tools and tests).
Answer FetchNow(const std::string& url, Limits limits);

// Opens an http or https address (no spaces or control characters, at most kMaxOpenedAddress
// bytes) in the desktop's browser: xdg-open, started without a shell, waited for and reaped on a
// thread of its own so the frame never waits on it. False for any other address or when it could
// not be started. The game's one opener: every link of every screen goes through it.
inline constexpr std::size_t kMaxOpenedAddress = 2048;
bool OpenInBrowser(const std::string& url);

// The most pixels a picture may have to be decoded: 4096 x 4096, 64 MiB at 32 bits a pixel. A
// decoder allocates what the header declares, so a small file can ask for gigabytes and a frame
// of seconds; the size is read from the header and judged before anything is decoded.
inline constexpr std::int64_t kMaxPicturePixels = 4096LL * 4096;

struct PictureSize {
  std::int64_t width = 0, height = 0;
};
// The size a PNG, JPEG, GIF or BMP picture declares in its header (for a GIF, the larger of its
// screen and its first frame), from its first bytes; nothing for any other bytes or a header cut short.
std::optional<PictureSize> HeaderSize(std::string_view bytes);
// Why a picture must not be decoded (a header that declares no size, or one past
// kMaxPicturePixels), or empty when it may be.
std::string PictureRefusal(std::string_view bytes);

// Whether the bytes are a picture the game can decode: a size PictureRefusal accepts, and
// pixels that decode.
bool DecodesAsPicture(std::string_view bytes);

}  // namespace ff::web
