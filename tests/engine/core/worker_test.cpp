#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/worker.h"

namespace dabble::test {
namespace {

using namespace std::chrono_literals;

// Spins until `flag` is set (the other side is a job on the worker's thread).
void AwaitFlag(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

class WorkerModesTest : public ::testing::TestWithParam<Worker::Mode> {};

INSTANTIATE_TEST_SUITE_P(BothModes, WorkerModesTest,
                         ::testing::Values(Worker::Mode::kThread, Worker::Mode::kInline),
                         [](const auto& info) {
                           return info.param == Worker::Mode::kThread ? "Thread" : "Inline";
                         });

TEST_P(WorkerModesTest, JobsHandBackTheirResultsAndTheirExceptions) {
  Worker worker(GetParam());
  EXPECT_EQ(worker.GetMode(), GetParam());
  std::vector<int> order;
  Job<std::string> text = worker.Run([&order] {
    order.push_back(1);
    return std::string("painted");
  });
  Job<int> failing = worker.Run([&order]() -> int {
    order.push_back(2);
    throw std::runtime_error("no paint left");
  });
  Job<int> number = worker.Run([&order] {
    order.push_back(3);
    return 42;
  });
  Job<int> moved = std::move(number);
  EXPECT_FALSE(number.Valid());
  ASSERT_TRUE(text.Valid());

  EXPECT_EQ(text.Get(), "painted");
  EXPECT_FALSE(text.Valid());
  try {
    failing.Get();
    ADD_FAILURE() << "the job's exception did not reach the waiter";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no paint left");
  }
  moved.Wait();
  EXPECT_TRUE(moved.Ready());
  EXPECT_EQ(moved.Get(), 42);
  // A threaded worker runs jobs in the order they came; an inline one as they are waited for,
  // which here is the same order.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_P(WorkerModesTest, AJobOwnsWhatItCaptured) {
  auto shared = std::make_shared<int>(5);
  Job<int> job;
  {
    Worker worker(GetParam());
    job = worker.Run([shared] { return *shared * 2; });
  }
  // The worker is gone: the threaded one finished the job first, the inline one left it to
  // the handle.
  EXPECT_EQ(job.Get(), 10);
  EXPECT_EQ(shared.use_count(), 1) << "the job kept its captures after it ran";
}

TEST(WorkerTest, AThreadedJobRunsOffTheCallingThreadAndItsHandleWaitsForIt) {
  Worker worker(Worker::Mode::kThread);
  const auto caller = std::this_thread::get_id();
  EXPECT_NE(worker.Run([] { return std::this_thread::get_id(); }).Get(), caller);

  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  {
    Job<int> running = worker.Run([&] {
      started = true;
      std::this_thread::sleep_for(50ms);
      finished = true;
      return 0;
    });
    AwaitFlag(started);
  }  // the handle goes while its job runs
  EXPECT_TRUE(finished.load()) << "the handle went before the work it guards finished";
}

TEST(WorkerTest, AThreadedWorkerDestroyedWhileRunningFinishesItsJobs) {
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<bool> abandonedRan{false};
  Job<int> first;
  Job<int> queued;
  {
    Worker worker(Worker::Mode::kThread);
    // The first job holds the worker until the abandoned handle has gone, however the threads
    // are scheduled.
    first = worker.Run([&] {
      started = true;
      AwaitFlag(release);
      return 1;
    });
    queued = worker.Run([] { return 2; });
    Job<int> abandoned = worker.Run([&] {
      abandonedRan = true;
      return 3;
    });
    AwaitFlag(started);
    abandoned = Job<int>();  // goes before it started
    release = true;
  }  // the worker goes with the first job still running or just done
  EXPECT_TRUE(first.Ready());
  EXPECT_EQ(first.Get(), 1);
  EXPECT_EQ(queued.Get(), 2);
  EXPECT_FALSE(abandonedRan.load()) << "a job whose handle went before it started still ran";
}

TEST(WorkerTest, AnInlineJobRunsOnTheThreadThatWaitsAndOnlyThen) {
  Worker worker(Worker::Mode::kInline);
  bool ran = false;
  Job<std::thread::id> job = worker.Run([&ran] {
    ran = true;
    return std::this_thread::get_id();
  });
  EXPECT_FALSE(ran) << "the inline job ran when handed over, not when needed";
  EXPECT_FALSE(job.Ready());
  EXPECT_EQ(job.Get(), std::this_thread::get_id());
  EXPECT_TRUE(ran);

  bool droppedRan = false;
  {
    Job<int> dropped = worker.Run([&droppedRan] {
      droppedRan = true;
      return 0;
    });
  }
  EXPECT_FALSE(droppedRan) << "a dropped inline job ran";
  // Assigning over a handle drops its job the same way.
  Job<int> replaced = worker.Run([&droppedRan] {
    droppedRan = true;
    return 0;
  });
  replaced = worker.Run([] { return 7; });
  EXPECT_EQ(replaced.Get(), 7);
  EXPECT_FALSE(droppedRan);
}

}  // namespace
}  // namespace dabble::test
