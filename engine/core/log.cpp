/*
 * Keeps a bounded queue of lines and hands each new one synchronously to the sinks, in the order
 * they were added.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace dabble {

Log::Log() {
  AddSink([](const LogLine& line) {
    if (line.level == LogLevel::Debug) return;
    // Printing data() as a C string works because LogLevelName returns views of string literals,
    // which end in a null.
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level).data(), line.text.c_str());
  });
}

void Log::Write(LogLevel level, std::string_view text) {
  if (lines_.size() == kKeptLines) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.push_back({level, std::string(text)});
  const LogLine& line = lines_.back();
  for (const Sink& sink : sinks_) sink(line);
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace dabble
