#include "engine/platform/run_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/reflect.h"
#include "engine/platform/shell_report_sections.h"
#include "engine/store/memory_store.h"

namespace dabble {
namespace {

class RunReportTest : public ::testing::Test {
 protected:
  RunReportTest() { scene.GetLog().ClearSinks(); }
  Scene scene;
  RunReport& report = scene.Service<RunReport>();
};

TEST_F(RunReportTest, SectionsAreWrittenInOrderAndReplacedByName) {
  EXPECT_EQ(report.ToJson(), "{}\n");
  report.AddSection("frames", [](std::string& out) { out += "60"; });
  report.AddSection("level", [](std::string& out) { AppendJsonString(out, "first"); });
  report.AddSection("frames", [](std::string& out) { out += "61"; });
  EXPECT_EQ(report.ToJson(), "{\n  \"level\": \"first\",\n  \"frames\": 61\n}\n");
  report.RemoveSection("level");
  EXPECT_FALSE(report.HasSection("level"));
  EXPECT_EQ(report.ToJson(), "{\n  \"frames\": 61\n}\n");
}

TEST_F(RunReportTest, SectionOfADestroyedOwnerIsLeftOut) {
  SceneObject& owner = scene.CreateObject("owner");
  report.AddSection("owned", owner, [](std::string& out) { out += "1"; });
  EXPECT_TRUE(report.ToJson().find("owned") != std::string::npos);
  scene.DestroyNow(&owner);
  EXPECT_EQ(report.ToJson(), "{}\n");
}

TEST_F(RunReportTest, StoreAndLogSectionsKeepValuesExact) {
  MemoryStore store;
  store.SetInt("CurrentLevelCount", 9007199254740993);  // not representable as a double
  store.SetString("Money", "12\"5\n");
  std::string out;
  AppendStoreJson(out, store);
  EXPECT_EQ(out, "{\"CurrentLevelCount\": 9007199254740993, \"Money\": \"12\\\"5\\n\"}");

  scene.GetLog().Info("loaded \"a\"");
  scene.GetLog().Warn("x");
  out.clear();
  AppendLogJson(out, scene.GetLog());
  EXPECT_EQ(out,
            "[\n    {\"level\": \"info\", \"text\": \"loaded \\\"a\\\"\"},\n"
            "    {\"level\": \"warning\", \"text\": \"x\"}\n  ]");
  out.clear();
  AppendLogJson(out, Log());
  EXPECT_EQ(out, "[]");
}

TEST_F(RunReportTest, WriteFileCreatesTheFolderAndReportsFailure) {
  const auto dir = std::filesystem::path(DABBLE_BINARY_DIR) / "run_report_test" / "sub";
  std::filesystem::remove_all(dir);
  report.AddSection("frames", [](std::string& out) { out += "3"; });
  std::string error;
  ASSERT_TRUE(report.WriteFile((dir / "r.json").string(), error)) << error;
  std::ifstream in(dir / "r.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), report.ToJson());
  // A folder where the file should be cannot be written.
  EXPECT_FALSE(report.WriteFile(dir.string(), error));
  EXPECT_NE(error.find(dir.string()), std::string::npos);
}

}  // namespace
}  // namespace dabble
