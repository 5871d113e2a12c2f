#pragma once
// Routines: C++20 coroutines that a behaviour starts and the frame loop resumes.
//   Routine Blink() { while (true) { flip(); co_await wait_seconds(0.5); } }
// A routine runs synchronously up to its first wait. The world owns the coroutine frame from
// then on and destroys it when the routine ends, is stopped, or its object is deactivated.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace ws {

struct Wait {
  enum class Kind { None, Seconds, Frames, Until };
  Kind kind = Kind::None;
  double seconds = 0;          // game time
  long frames = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct WaitAwaiter {
  Wait w;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(w); }
  void await_resume() const noexcept {}
};

// Waits s seconds of game time (frozen while the time scale is 0); resumes in a later frame.
inline WaitAwaiter wait_seconds(double s) { return {Wait{Wait::Kind::Seconds, s, 0, {}}}; }
inline WaitAwaiter wait_frames(long n) { return {Wait{Wait::Kind::Frames, 0, n < 1 ? 1 : n, {}}}; }
inline WaitAwaiter next_frame() { return wait_frames(1); }
// Checks the condition once per frame, from the next frame on.
inline WaitAwaiter wait_until(std::function<bool()> pred) {
  return {Wait{Wait::Kind::Until, 0, 0, std::move(pred)}};
}

using RoutineId = unsigned long;

}  // namespace ws
