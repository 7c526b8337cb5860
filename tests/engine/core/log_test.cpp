#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace dabble {
namespace {

// A long session keeps only the most recent lines in memory, while the sinks see every one.
TEST(LogTest, KeepsTheMostRecentLinesAndCountsTheDroppedOnes) {
  Log log;
  log.ClearSinks();
  size_t seen = 0;
  log.AddSink([&](const LogLine&) { ++seen; });
  const size_t written = Log::kKeptLines + 3;
  for (size_t i = 0; i < written; ++i)
    log.Write(i == 1 ? LogLevel::Error : LogLevel::Info, std::to_string(i));
  EXPECT_EQ(seen, written);
  ASSERT_EQ(log.Lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.DroppedLines(), 3u);
  EXPECT_EQ(log.Lines().front().text, "3");
  EXPECT_EQ(log.Lines().back().text, std::to_string(written - 1));
}

}  // namespace
}  // namespace dabble
