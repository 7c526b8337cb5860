#pragma once
// StopSignals: what SIGINT, SIGTERM and SIGHUP (the terminal closed) do while the shell runs.
//
// Between frames a signal only marks the run as stopped: the shell reads Pending() after each
// frame, ends the run, writes its report marked interrupted and exits with 128 + the signal.
// While the shell waits on something it does not control (a FIFO nobody opens, a display that
// never answers, a report nobody reads), an ExitAtOnce scope is open: a signal then removes the
// run's uncommitted output files and ends the process at once with that code, so no wait can
// keep a run from stopping. SIGPIPE is ignored, so a reader that goes away is a write error.
// One instance at a time; the previous dispositions come back when it goes away.
#include <signal.h>

namespace dabble {

class StopSignals {
 public:
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals();

  // The first stop signal received, or 0.
  int Pending() const;
  // "SIGINT", "SIGTERM" or "SIGHUP".
  static const char* Name(int signal);

  // While it lives, a stop signal ends the process at once. `pending`: a signal received before
  // the scope opened ends it right away (at start-up: nothing has run yet that needs an end).
  class ExitAtOnce {
   public:
    enum class Pending { exitNow, keep };
    explicit ExitAtOnce(Pending pending);
    ExitAtOnce(const ExitAtOnce&) = delete;
    ExitAtOnce& operator=(const ExitAtOnce&) = delete;
    ~ExitAtOnce();
  };

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[3] = {};
  struct sigaction previousPipe_ = {};
  sigset_t previousMask_;
};

}  // namespace dabble
