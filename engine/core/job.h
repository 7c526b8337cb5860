#pragma once
// Job<T>: the handle of one piece of work handed to a Worker, like a future: wait for it, then
// take its result or the exception it threw. A job that runs on a thread is waited for when
// its handle goes (as std::async's future is), so the work never outlives what it was started
// for; a job nothing has started yet is dropped with its handle and never runs.
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/assert.h"

namespace dabble {

namespace job_detail {

// What a job's handle and the worker that runs it share.
class State {
 public:
  virtual ~State() = default;
  // The worker's side: runs the work unless its handle has gone already.
  void Execute();
  // The handle's side.
  bool Ready();
  void Wait();
  // Drops work not yet started; waits for work that runs.
  void Abandon();
  // Marks the work as run by whoever waits for it first (a platform without threads).
  void RunOnWait() { runOnWait_ = true; }

 protected:
  // Runs the work and keeps its result; exceptions are the caller's to catch.
  virtual void Invoke() = 0;
  std::exception_ptr error_;

 private:
  enum class Status { kQueued, kRunning, kDone, kAbandoned };
  std::mutex mutex_;
  std::condition_variable changed_;
  Status status_ = Status::kQueued;
  bool runOnWait_ = false;
};

template <class T>
class TypedState final : public State {
 public:
  explicit TypedState(std::function<T()> work) : work_(std::move(work)) {}
  // After Wait: the result, or the work's exception thrown again.
  T Take() {
    if (error_) std::rethrow_exception(error_);
    return std::move(*result_);
  }

 private:
  void Invoke() override {
    result_.emplace(work_());
    work_ = nullptr;  // what the work captured goes with it
  }
  std::function<T()> work_;
  std::optional<T> result_;
};

}  // namespace job_detail

template <class T>
class Job {
 public:
  Job() = default;  // no work
  explicit Job(std::shared_ptr<job_detail::TypedState<T>> state) : state_(std::move(state)) {}
  ~Job() { Release(); }
  Job(Job&& other) noexcept : state_(std::move(other.state_)) {}
  Job& operator=(Job&& other) noexcept {
    if (this != &other) {
      Release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Whether this handle holds work (false once Get has taken its result).
  bool Valid() const { return state_ != nullptr; }
  // Whether the work has finished; never blocks.
  bool Ready() const { return state_ && state_->Ready(); }
  // Blocks until the work has finished (running it here on a worker without threads).
  void Wait() const {
    DABBLE_ASSERT(state_, "waiting for a job that holds no work");
    if (state_) state_->Wait();
  }
  // Waits, then hands over the result, or throws what the work threw; the handle is empty then.
  T Get() {
    DABBLE_ASSERT(state_, "taking the result of a job that holds no work");
    state_->Wait();
    auto state = std::move(state_);
    return state->Take();
  }

 private:
  void Release() {
    if (state_) state_->Abandon();
    state_.reset();
  }
  std::shared_ptr<job_detail::TypedState<T>> state_;
};

}  // namespace dabble
