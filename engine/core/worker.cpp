/*
 * Runs submitted jobs one at a time, in order, on a thread started by the first Submit, or leaves
 * each job to whoever waits for it. A job's status, under its own mutex, settles who runs it and
 * wakes its waiters. The queue has a separate mutex.
 */
#include "engine/core/worker.h"

namespace dabble {

namespace job_detail {

void State::Execute() {
  {
    std::lock_guard lock(mutex_);
    // Only the caller that moves the job out of kQueued runs it; later calls, or one after
    // Abandon, return here.
    if (status_ != Status::kQueued) return;
    status_ = Status::kRunning;
  }
  try {
    Invoke();
  } catch (...) {
    // Written before kDone is published under the lock, so a waiter that sees kDone also sees the
    // error.
    error_ = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    status_ = Status::kDone;
  }
  changed_.notify_all();
}

bool State::Ready() {
  std::lock_guard lock(mutex_);
  return status_ == Status::kDone;
}

void State::Wait() {
  if (runOnWait_) Execute();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return status_ == Status::kDone; });
}

void State::Abandon() {
  std::unique_lock lock(mutex_);
  if (status_ == Status::kQueued) {
    status_ = Status::kAbandoned;
    return;
  }
  // A job already running cannot be withdrawn, so this blocks until Execute sets kDone.
  changed_.wait(lock, [this] { return status_ != Status::kRunning; });
}

}  // namespace job_detail

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Worker::Submit(std::shared_ptr<job_detail::State> job) {
  if (mode_ == Mode::kInline) {
    job->RunOnWait();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void Worker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and every job handed over has been seen
    auto job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while the job runs, so Submit can keep queueing.
    lock.unlock();
    job->Execute();  // skips a job whose handle has gone
    // Releases this reference before relocking, so a job destroyed here is destroyed outside the
    // queue mutex.
    job.reset();
    lock.lock();
  }
}

}  // namespace dabble
