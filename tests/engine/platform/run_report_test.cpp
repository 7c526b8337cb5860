/*
 * Checks a run report that is built as JSON from named callbacks, then the output file such a
 * report can be written to. The report tests share a fixture that gives each test a fresh scene
 * and takes the report from it as a service; each callback appends its own value as raw JSON text.
 * The file tests work on the real file system in folders they wipe first: Open either claims a
 * place to write or fills in a reason, and Commit puts the text there.
 */
#include "engine/platform/run_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/output_file.h"

#include "engine/core/reflect.h"
#include "engine/platform/shell_report_sections.h"
#include "engine/store/memory_store.h"

namespace dabble {
namespace {

class RunReportTest : public ::testing::Test {
 protected:
  RunReportTest() { scene.GetLog().ClearSinks(); }
  Scene scene;
  // Bound through the scene, so the scene has to stay declared above it: members are initialised
  // in declaration order.
  RunReport& report = scene.Service<RunReport>();
};

TEST_F(RunReportTest, SectionsAreWrittenInOrderAndReplacedByName) {
  EXPECT_EQ(report.ToJson(), "{}\n");
  report.AddSection("frames", [](std::string& out) { out += "60"; });
  report.AddSection("level", [](std::string& out) { AppendJsonString(out, "first"); });
  report.AddSection("frames", [](std::string& out) { out += "61"; });
  // Adding "frames" again drops the old entry and puts the new one last, so "level" now comes
  // first and 61 replaces 60.
  EXPECT_EQ(report.ToJson(), "{\n  \"level\": \"first\",\n  \"frames\": 61\n}\n");
  report.RemoveSection("level");
  EXPECT_FALSE(report.HasSection("level"));
  EXPECT_EQ(report.ToJson(), "{\n  \"frames\": 61\n}\n");
}

TEST_F(RunReportTest, SectionOfADestroyedOwnerIsLeftOut) {
  SceneObject& owner = scene.CreateObject("owner");
  report.AddSection("owned", owner, [](std::string& out) { out += "1"; });
  EXPECT_TRUE(report.ToJson().find("owned") != std::string::npos);
  // The section was added with its owner, so destroying the owner is enough to drop it; no
  // RemoveSection call is needed.
  scene.DestroyNow(&owner);
  EXPECT_EQ(report.ToJson(), "{}\n");
}

TEST_F(RunReportTest, StoreAndLogSectionsKeepValuesExact) {
  MemoryStore store;
  // A trip through a double would round this to 9007199254740992 and the exact comparison below
  // would fail.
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

// The report file is made before the run and written by rename at its end: the target holds its
// old content until then, and a path that cannot be written fails at once with the reason.
TEST(OutputFileTest, OpensUpFrontCommitsByRenameAndSaysWhyItCannot) {
  const auto dir = std::filesystem::path(DABBLE_BINARY_DIR) / "output_file_test" / "sub";
  // Removes the parent too, so neither folder exists and Open has to create both before it can
  // place its temporary.
  std::filesystem::remove_all(dir.parent_path());
  const auto target = dir / "r.json";
  std::string error;
  {
    auto file = OutputFile::Open(target, error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(std::filesystem::exists(target));
    ASSERT_TRUE(file->Commit("{\"frames\": 3}", error)) << error;
  }
  std::ifstream in(target);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "{\"frames\": 3}");
  {
    // Goes out of scope without a Commit, which must delete its temporary; the single entry
    // counted below is the r.json committed earlier.
    auto abandoned = OutputFile::Open(target, error);
    ASSERT_TRUE(abandoned) << error;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
      << "an uncommitted temporary was left behind";

  EXPECT_FALSE(OutputFile::Open(dir, error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
  const auto readOnly = dir / "ro";
  std::filesystem::create_directories(readOnly);
  // Read and search but no write, so no temporary can be created inside. The folder stays empty,
  // and the next run's remove_all can still delete it, since that takes write permission on the
  // parent.
  std::filesystem::permissions(
      readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(OutputFile::Open(readOnly / "r.json", error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
  // Even root cannot create folders under /proc, so this failure needs no check of the user id.
  EXPECT_FALSE(OutputFile::Open("/proc/no-such-folder/r.json", error));
  EXPECT_NE(error.find("/proc/no-such-folder/r.json"), std::string::npos) << error;
}

// A FIFO or a device is written in place and stays what it was; what is planted beside a target
// (links at every temporary name it could use) is never written through.
TEST(OutputFileTest, StreamsAreWrittenInPlaceAndPlantedLinksAreNeverFollowed) {
  const auto dir = std::filesystem::path(DABBLE_BINARY_DIR) / "output_file_stream_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string error;
  {
    auto null = OutputFile::Open("/dev/null", error);
    ASSERT_TRUE(null) << error;
    ASSERT_TRUE(null->Commit("gone", error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null was replaced";
    // The same device is refused once streams are switched off, and the reason names the kind of
    // file found.
    EXPECT_FALSE(OutputFile::Open("/dev/null", error, {.streams = false}));
    EXPECT_NE(error.find("character device"), std::string::npos) << error;
  }
  {
    const auto fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reader comes first because opening a FIFO for writing waits for one, or fails if
    // non-blocking. O_NONBLOCK lets this open return at once although there is no writer yet.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto file = OutputFile::Open(fifo, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Commit("{}", error)) << error;
    // Zero-filled and longer than the two bytes expected, so the text is terminated when it is
    // made into a string.
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 2);
    EXPECT_EQ(std::string(got), "{}");
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
  }
  {
    const auto victim = dir / "victim.db";
    std::ofstream(victim) << "progress";
    const auto target = dir / "r.json";
    // Every name this process's next temporaries could take.
    for (int n = 0; n < 200; ++n) {
      // Each link leads to the victim, so opening a temporary by name without insisting on a new
      // file would overwrite "progress".
      std::filesystem::create_symlink(
          victim, dir / ("r.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
    }
    auto file = OutputFile::Open(target, error);
    // Open may give up when its names are taken or find a free one; both outcomes pass, as only
    // the victim's content is judged.
    if (file) {
      EXPECT_TRUE(file->Commit("report", error)) << error;
    }
    std::ifstream in(victim);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "progress") << "written through a planted link";
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_FALSE(OutputFile::Open(dir / "dangling", error));
    EXPECT_NE(error.find("a link to nothing"), std::string::npos) << error;
    std::filesystem::create_symlink(victim, dir / "victim-link");
    // The link leads to an existing regular file, so it is refused only because links are switched
    // off here, unlike the dangling one above.
    EXPECT_FALSE(OutputFile::Open(dir / "victim-link", error, {.links = false}));
    EXPECT_NE(error.find("it is a link"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace dabble
