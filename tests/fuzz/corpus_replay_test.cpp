// Feeds every file of one target's corpus (DABBLE_FUZZ_CORPUS) through its LLVMFuzzerTestOneInput,
// built with the regular compiler and no fuzzing engine. A broken property aborts the process,
// which fails the test; the name of each file is printed before it runs. The scene target also
// gets each folder of DABBLE_FUZZ_CONTENT_FOLDERS ("a|b": the shipped content) packed as one
// input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef DABBLE_FUZZ_CONTENT_FOLDERS
#include <string_view>

#include "tests/fuzz/content_archive.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(FuzzCorpus, EveryFileReplaysWithoutAFault) {
  const std::filesystem::path corpus = DABBLE_FUZZ_CORPUS;
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no corpus files in " << corpus;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::fprintf(stderr, "replaying %s\n", path.filename().c_str());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              0)
        << path;
  }
}

#ifdef DABBLE_FUZZ_CONTENT_FOLDERS
TEST(FuzzCorpus, EveryShippedContentFolderReplaysWithoutAFault) {
  std::string_view folders = DABBLE_FUZZ_CONTENT_FOLDERS;
  while (!folders.empty()) {
    const size_t bar = folders.find('|');
    const std::filesystem::path folder(folders.substr(0, bar));
    folders = bar == std::string_view::npos ? std::string_view() : folders.substr(bar + 1);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    const std::string packed = dabble::fuzz::PackContent(folder);
    ASSERT_FALSE(packed.empty()) << folder;
    std::fprintf(stderr, "replaying %s\n", folder.c_str());
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), 0)
        << folder;
  }
}
#endif

}  // namespace
