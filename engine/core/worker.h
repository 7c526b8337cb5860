#pragma once
// Worker: the one way the engine and the game run work off the frame. Natively a worker runs
// its jobs in order on a thread of its own (started with the first job); on a platform without
// threads (the browser build without wasm threads) each job runs on the thread that first waits
// for it, so code that prefetches behaves the same, only without the overlap. A job must own
// what it reads (capture by value): it may run at any time until it is waited for.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/core/job.h"

namespace dabble {

class Worker {
 public:
  enum class Mode { kThread, kInline };
  // Whether this build can start threads at all.
  static constexpr bool kHasThreads =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      false;
#else
      true;
#endif
  static constexpr Mode kPlatformMode = kHasThreads ? Mode::kThread : Mode::kInline;

  // A worker in the platform's mode; kThread where there are no threads gives kInline.
  explicit Worker(Mode mode = kPlatformMode) : mode_(kHasThreads ? mode : Mode::kInline) {}
  // Finishes every job that still has a handle, then stops the thread.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  Mode GetMode() const { return mode_; }

  // Hands `work` (a callable returning a value) to the worker.
  template <class F>
  Job<std::invoke_result_t<F&>> Run(F work) {
    using T = std::invoke_result_t<F&>;
    static_assert(!std::is_void_v<T>, "a job returns its result");
    auto state = std::make_shared<job_detail::TypedState<T>>(std::move(work));
    Submit(state);
    return Job<T>(std::move(state));
  }

 private:
  void Submit(std::shared_ptr<job_detail::State> job);
  void Loop();

  Mode mode_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<job_detail::State>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace dabble
