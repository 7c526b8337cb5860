#include "engine/platform/stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "engine/platform/output_file.h"

namespace dabble {

namespace {

// A handler may touch only these; atomics that need no lock, since any thread may take the
// signal while the main thread reads them.
std::atomic<int> received{0};
std::atomic<bool> exitAtOnce{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

[[noreturn]] void ExitNow(int signal) {
  OutputFile::RemoveTemporariesNow();
  const char* line = signal == SIGINT   ? "dabble: stopped by SIGINT before the run could end\n"
                     : signal == SIGHUP ? "dabble: stopped by SIGHUP before the run could end\n"
                                        : "dabble: stopped by SIGTERM before the run could end\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line, std::strlen(line));
  ::_exit(128 + signal);
}

void OnStopSignal(int signal) {
  int none = 0;
  received.compare_exchange_strong(none, signal);
  if (exitAtOnce) ExitNow(signal);
}

}  // namespace

StopSignals::StopSignals() {
  received = 0;
  exitAtOnce = false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  // Calls in flight go on; the run looks at the signal after the frame.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe_);
  // A caller that blocked them (as an earlier shell did) would keep them from arriving.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kSignals) sigaddset(&stops, signal);
  pthread_sigmask(SIG_UNBLOCK, &stops, &previousMask_);
}

StopSignals::~StopSignals() {
  exitAtOnce = false;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  sigaction(SIGPIPE, &previousPipe_, nullptr);
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

int StopSignals::Pending() const { return received; }

const char* StopSignals::Name(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "SIGTERM";
}

StopSignals::ExitAtOnce::ExitAtOnce(Pending pending) {
  exitAtOnce = true;
  if (const int signal = received; pending == Pending::exitNow && signal != 0) ExitNow(signal);
}

StopSignals::ExitAtOnce::~ExitAtOnce() { exitAtOnce = false; }

}  // namespace dabble
