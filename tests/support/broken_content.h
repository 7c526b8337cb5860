#pragma once
// Content folders that once crashed or stalled the loader, written into a folder for the tests
// that load them (the loader's table of problems, the app's refusal to start).
#include <filesystem>
#include <fstream>
#include <string>

namespace dabble::test {

inline void WriteAt(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// "t7.json" for ("t", 7), built by appending (GCC 12 warns wrongly on "t" + std::string).
inline std::string NumberedFile(const char* prefix, int n) {
  std::string name = prefix;
  name += std::to_string(n);
  name += ".json";
  return name;
}

// t0.json instances t1.json, which instances t2.json, ... 8,000 files deep.
inline void MakeInstanceChain(const std::filesystem::path& folder) {
  WriteAt(folder / "scene.json", "{\"objects\": [{\"instance\": \"t0.json\"}]}");
  for (int i = 0; i < 8000; ++i) {
    WriteAt(folder / NumberedFile("t", i),
            "{\"template\": {\"name\": \"T\", \"children\": [\n  {\"instance\": \"" +
                NumberedFile("t", i + 1) + "\"}]}}");
  }
}

// A link to itself among the asset files, and a folder link back to assets/.
inline void MakeLinkLoops(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "assets");
  std::filesystem::create_symlink("loop.json", folder / "assets" / "loop.json");
  std::filesystem::create_directory_symlink(".", folder / "assets" / "again");
  WriteAt(folder / "scene.json", "{\"objects\": []}");
}

// A PNG whose header claims 16384 x 16384 pixels (the rest of the file is not needed to say so).
inline void MakeHugeImage(const std::filesystem::path& folder) {
  const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0,
                                  13,   'I', 'H', 'D', 'R',  0,    0,    0x40, 0, 0, 0,
                                  0x40, 0,   8,   6,   0,    0,    0,    0,    0, 0, 0};
  WriteAt(folder / "big.png", std::string(reinterpret_cast<const char*>(header), sizeof header));
  WriteAt(folder / "scene.json",
          "{\"assets\": {\n  \"t\": {\"type\": \"Texture2D\", \"file\": \"big.png\"}}}");
}

// A key of a mebibyte: the message quotes its start only.
inline void MakeHugeKey(const std::filesystem::path& folder) {
  WriteAt(folder / "scene.json",
          "{\"objects\": [\n {\"name\": \"A\", \"" + std::string(1 << 20, 'k') + "\": 1}]}");
}

// 200,000 keys in one object, the last one a repeat of the first.
inline void MakeManyKeys(const std::filesystem::path& folder) {
  std::string text = "{\"objects\": [],\n \"many\": {";
  for (int i = 0; i < 200000; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
  WriteAt(folder / "scene.json", text + "\"k0\": 0}}");
}

}  // namespace dabble::test
