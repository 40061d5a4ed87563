#pragma once
// Timed routines as C++20 coroutines: "wait 0.5 s of scaled time, then ...".
//
//   ff::Routine Game_Script::WaitNextWave() {
//     co_await ff::wait(0.5f);   // scaled time: frozen while the time scale is 0
//     NextWave();
//   }
//   ...
//   startRoutine(WaitNextWave());
//
// A routine belongs to the component that started it. It runs at once up to its first wait,
// is resumed between frames on the main thread, and ends when its object is hidden or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ff {

enum class WaitKind { None, Scaled, Unscaled, NextFrame, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double resumeAt = 0;     // engine clock (scaled or unscaled) at which to resume
    double waitSeconds = 0;  // set by the awaiter; the scheduler turns it into resumeAt
    std::uint64_t suspendedFrame = 0;
    std::function<bool()> until;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_{};
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().waitKind = kind;
    h.promise().waitSeconds = seconds;
    h.promise().until = std::move(until);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of scaled game time.
inline detail::WaitAwaiter wait(double seconds) { return {WaitKind::Scaled, seconds, {}}; }
// Seconds of real time, running on while the game is frozen.
inline detail::WaitAwaiter waitUnscaled(double seconds) { return {WaitKind::Unscaled, seconds, {}}; }
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes on the first frame at which the condition holds.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace ff
