// A content file far larger than any authored one is refused by its size, before it is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/engine/scene/scene_file_fixture.h"

namespace dabble::test {
namespace {

TEST_F(SceneFileTest, AFileAboveTheSizeLimitIsRefusedUnread) {
  Write("scene.json",
        "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
        "  {\"component\": \"Gadget\", \"spawn\": {\"template\": \"big.json\"}}]}]}");
  Write("big.json", "{\"template\": {\"name\": \"B\"}}");
  // Sparse: 4 GiB that take no room on disk, but would in memory if it were read.
  ASSERT_EQ(::truncate((folder / "big.json").c_str(), off_t{4} << 30), 0);
  Load();
  EXPECT_EQ(ProblemText().rfind(
                "scene.json:2:49: A: Gadget.spawn: the file is larger than 16 MiB \"big.json\"", 0),
            0u)
      << ProblemText();
}

}  // namespace
}  // namespace dabble::test
