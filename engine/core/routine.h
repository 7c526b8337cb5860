#pragma once
// Routine: a timed sequence written as a C++20 coroutine. It waits in scaled game time:
//
//   Routine Sequence() {
//     co_await WaitForSeconds{0.5f};
//     ShowBar();
//     co_await NextFrame{};
//   }
//   ...
//   StartRoutine(Sequence());
//
// A routine runs to its first wait when started; the scene resumes it in the update phase of
// the first frame whose game time has reached the end of the wait.
#include <coroutine>
#include <exception>
#include <utility>

namespace dabble {

class Routine {
 public:
  struct promise_type {
    double waitSeconds = 0;  // length of the current wait, in game seconds
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  // Runs until the next wait or the end; returns the wait's length in seconds.
  double Resume() {
    handle_.promise().waitSeconds = 0;
    handle_.resume();
    return handle_.promise().waitSeconds;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Waits until at least `seconds` of scaled game time have passed.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().waitSeconds = -1;
  }
  void await_resume() const noexcept {}
};

}  // namespace dabble
