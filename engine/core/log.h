#pragma once
// The engine's log. Every line is kept in memory (the run report lists them) and passed to the
// sinks; the default sink prints info and above to stderr. Tests add their own sink or read
// Lines().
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

  const std::vector<LogLine>& Lines() const { return lines_; }
  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  // Drops every sink, the stderr one included (tests keep their output quiet this way).
  void ClearSinks() { sinks_.clear(); }

 private:
  std::vector<LogLine> lines_;
  std::vector<Sink> sinks_;
};

std::string_view LogLevelName(LogLevel level);

}  // namespace dabble
