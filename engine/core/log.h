#pragma once
// The engine's log. Every line is passed to the sinks; the default sink prints info and above to
// stderr. The most recent lines are kept in memory too (the run report lists them): at most
// kKeptLines, so that a session of any length keeps the same memory. Tests add their own sink
// or read Lines().
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dabble {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  Log();
  void Write(LogLevel level, std::string_view text);
  void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warn(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  static constexpr size_t kKeptLines = 10000;
  // The kept lines, oldest first.
  const std::deque<LogLine>& Lines() const { return lines_; }
  // How many lines were written before the kept ones.
  uint64_t DroppedLines() const { return dropped_; }
  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  // Drops every sink, the stderr one included (tests keep their output quiet this way).
  void ClearSinks() { sinks_.clear(); }

 private:
  std::deque<LogLine> lines_;
  uint64_t dropped_ = 0;
  std::vector<Sink> sinks_;
};

std::string_view LogLevelName(LogLevel level);

}  // namespace dabble
