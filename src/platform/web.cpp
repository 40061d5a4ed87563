#include "platform/web.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include <thread>

#include <cctype>
#include <mutex>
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
  if (lock) {
    std::lock_guard<std::mutex> g(*lock);
    multiOut = multi;
  }
  int running = 1;
  while (running && !(cancelled && cancelled->load())) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi, &left))
    if (m->msg == CURLMSG_DONE) result = m->data.result;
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
  worker_ = std::thread([this, shared = shared_, url = std::move(url), limits] {
    Answer a = run(url, limits, &shared->cancelled, shared->multi, &shared->lock);
    {
      std::lock_guard<std::mutex> g(shared->lock);
      shared->answer = std::move(a);
    }
    done_.store(true, std::memory_order_release);
  });
}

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

bool DecodesAsPicture(std::string_view bytes) {
  if (bytes.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  const bool ok = s && s->w > 0 && s->h > 0;
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace ff::web
