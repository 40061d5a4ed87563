/*
 * Fetches web addresses with curl, hands an address to the desktop's browser, and reads a
 * picture's size from its header before anything decodes it. run carries out one transfer: a
 * Download calls it on its own thread and can cancel it, FetchNow on the caller's. The two threads
 * of a Download meet in Shared, where the lock guards the answer and the multi handle.
 * PictureRefusal judges the size HeaderSize finds, and DecodesAsPicture decodes only what passed
 * that.
 */
#include "platform/web.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace ff::web {

struct Download::Shared {
  std::mutex lock;
  Answer answer;
  std::atomic<bool> cancelled{false};
  CURLM* multi = nullptr;  // set while the worker runs, for wakeups
};

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string body;
  std::size_t max = 0;
  bool tooLarge = false;
};

// Taking fewer bytes than curl handed over makes it fail with a write error; tooLarge tells run
// the real cause. A body of exactly max bytes is still accepted.
std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  if (sink->body.size() + n > sink->max) {
    sink->tooLarge = true;
    return 0;  // stops the transfer
  }
  sink->body.append(data, n);
  return n;
}

// One transfer on the multi handle, polled in short steps so that a cancel ends it at once.
Answer run(const std::string& url, const Limits& limits, const std::atomic<bool>* cancelled, CURLM*& multiOut,
           std::mutex* lock) {
  Answer a;
  if (!IsWebAddress(url)) {
    a.error = "not an http or https address";
    return a;
  }
  globalInit();
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    a.error = "the web library could not start";
    return a;
  }
  Sink sink;
  sink.max = limits.maxBytes;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are limited as well, since IsWebAddress has seen only the first address.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalMs);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_multi_add_handle(multi, easy);
  // Lets ~Download wake the poll below. A cancel that came before this is found by the loop's own
  // test.
  if (lock) {
    std::lock_guard<std::mutex> g(*lock);
    multiOut = multi;
  }
  int running = 1;
  while (running && !(cancelled && cancelled->load())) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  // Stays in place when no finished message arrives, as after a cancel, so an interrupted transfer
  // is not taken for a success.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi, &left))
    if (m->msg == CURLMSG_DONE) result = m->data.result;
  // Withdrawn before the cleanup, so that ~Download cannot wake a handle already freed.
  if (lock) {
    std::lock_guard<std::mutex> g(*lock);
    multiOut = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    a.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
  } else if (result != CURLE_OK) {
    a.error = curl_easy_strerror(result);
  } else {
    a.ok = true;
    a.body = std::move(sink.body);
  }
  return a;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  auto starts = [url](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != p[i]) return false;
    return true;
  };
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return starts("http://") || starts("https://");
}

Download::Download(std::string url, Limits limits) : shared_(std::make_shared<Shared>()) {
  // The thread uses this for done_, which holds because the destructor joins it. done_ is set only
  // after the answer is in place.
  worker_ = std::thread([this, shared = shared_, url = std::move(url), limits] {
    Answer a = run(url, limits, &shared->cancelled, shared->multi, &shared->lock);
    {
      std::lock_guard<std::mutex> g(shared->lock);
      shared->answer = std::move(a);
    }
    done_.store(true, std::memory_order_release);
  });
}

// The flag is set before the wakeup so that the woken loop sees it. The lock keeps the handle
// alive during the wakeup and is released before the join, since the worker needs it to finish.
Download::~Download() {
  shared_->cancelled.store(true);
  {
    std::lock_guard<std::mutex> g(shared_->lock);
    if (shared_->multi) curl_multi_wakeup(shared_->multi);
  }
  if (worker_.joinable()) worker_.join();
}

Answer Download::take() {
  std::lock_guard<std::mutex> g(shared_->lock);
  // The answer is moved out, so a second call gets an empty one, as does a call before the worker
  // has stored it.
  return std::exchange(shared_->answer, Answer{});
}

Answer FetchNow(const std::string& url, Limits limits) {
  CURLM* unused = nullptr;
  return run(url, limits, nullptr, unused, nullptr);
}

bool OpenInBrowser(const std::string& url) {
  if (!IsWebAddress(url) || url.size() > kMaxOpenedAddress) return false;
  std::string program = "xdg-open", address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // The address goes as one argument with no shell in between. True means that the program was
  // started, not that a page opened.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may take a while to hand the address to a browser: it is waited for (and so
  // reaped, leaving no zombie) beside the frame, never on it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

namespace {
// The caller checks that both bytes exist. The casts stop bytes from 0x80 up turning negative. 01
// 2C reads as 300 here, 2C 01 in le16.
std::uint32_t be16(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t be32(std::string_view b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le16(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) | static_cast<unsigned char>(b[at]);
}
std::uint32_t le32(std::string_view b, std::size_t at) { return (le16(b, at + 2) << 16) | le16(b, at); }

// Steps from marker to marker behind the two opening bytes. A segment's length counts its own two
// bytes but not the marker, hence 2 + length: one at offset 2 with length 16 leads to offset 20.
std::optional<PictureSize> jpegSize(std::string_view b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
      at += 2;
      continue;
    }
    const std::uint32_t length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    // Start of frame: every SOFn but the Huffman (C4), arithmetic-coding (CC) and JPG (C8) tables.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // Behind the length lie one byte of precision, the height and the width, nine bytes from the
      // marker.
      if (at + 9 > b.size()) return std::nullopt;
      return PictureSize{be16(b, at + 7), be16(b, at + 5)};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or pixels before any frame
    at += 2 + length;
  }
  return std::nullopt;
}

// Gives for each side the larger of the screen's and the first frame's, as a frame may be declared
// larger than the screen. Data that ends before the first frame gives nothing.
std::optional<PictureSize> gifSize(std::string_view b) {
  if (b.size() < 13) return std::nullopt;
  PictureSize size{le16(b, 6), le16(b, 8)};
  std::size_t at = 13;
  const unsigned flags = static_cast<unsigned char>(b[10]);
  // The low three bits n stand for 2^(n+1) colours of three bytes: 7 gives 3 << 8 = 768 bytes to
  // skip.
  if (flags & 0x80) at += 3u << ((flags & 7) + 1);  // the global colour table
  while (at < b.size()) {
    const unsigned block = static_cast<unsigned char>(b[at]);
    if (block == 0x2C) {  // the first frame
      if (at + 9 > b.size()) return std::nullopt;
      size.width = std::max<std::int64_t>(size.width, le16(b, at + 5));
      size.height = std::max<std::int64_t>(size.height, le16(b, at + 7));
      return size;
    }
    if (block != 0x21 || at + 2 > b.size()) return std::nullopt;
    at += 2;  // an extension: its sub-blocks up to the empty one
    while (at < b.size() && b[at] != 0) at += 1 + static_cast<unsigned char>(b[at]);
    ++at;
  }
  return std::nullopt;
}
}  // namespace

std::optional<PictureSize> HeaderSize(std::string_view b) {
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) && b.substr(12, 4) == "IHDR")
    return PictureSize{be32(b, 16), be32(b, 20)};
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return jpegSize(b);
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return gifSize(b);
  if (b.size() >= 26 && b.substr(0, 2) == "BM") {
    // A height below 0 is a picture stored top row first.
    const auto h = static_cast<std::int32_t>(le32(b, 22));
    // The height is widened before its sign is turned, because the lowest 32-bit value has no
    // positive counterpart. A negative width goes through and is refused by PictureRefusal.
    return PictureSize{static_cast<std::int32_t>(le32(b, 18)), h < 0 ? -static_cast<std::int64_t>(h) : h};
  }
  return std::nullopt;
}

// An empty result means that the picture is accepted.
std::string PictureRefusal(std::string_view bytes) {
  const std::optional<PictureSize> size = HeaderSize(bytes);
  if (!size) return "not a PNG, JPEG, GIF or BMP picture";
  if (size->width <= 0 || size->height <= 0) return "a picture of no size";
  if (size->width * size->height > kMaxPicturePixels)
    return std::to_string(size->width) + " x " + std::to_string(size->height) + " pixels, more than the " +
           std::to_string(kMaxPicturePixels) + " a picture may have";
  return {};
}

bool DecodesAsPicture(std::string_view bytes) {
  if (!PictureRefusal(bytes).empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  // The 1 makes IMG_Load_RW close rw whether it succeeds or not. The stream reads the bytes in
  // place, so they must last until the load returns.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  const bool ok = s && s->w > 0 && s->h > 0;
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace ff::web
