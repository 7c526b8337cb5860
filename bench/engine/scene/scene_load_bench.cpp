// Loading a generated scene file of 10,000 objects with three components each (a rect
// transform, an image and a button whose target graphic is a reference), as template trees so
// that only the loading is timed, against parsing the same text with the JSON library alone
// in the same run. Counters: ns_per_object (loading), ratio (loading / parsing alone).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/scene/scene_loader.h"

namespace dabble {
namespace {

constexpr int kRoots = 100;
constexpr int kChildrenPerRoot = 99;  // 100 x (1 + 99) = 10,000 objects
constexpr int kObjects = kRoots * (1 + kChildrenPerRoot);

std::string Components(int i) {
  const std::string f = std::to_string(i % 97) + ".25";
  return R"([{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],)"
         R"( "pivot": [0.5, 0.5], "sizeDelta": [)" +
         f + ", " + f +
         R"(]},)"
         R"( {"component": "Image", "color": [1, 0.5, 0.25, 1], "type": "Filled",)"
         R"( "fillMethod": "Radial360", "fillAmount": 0.75},)"
         R"( {"component": "Button", "targetGraphic": {"ref": "."}, "interactable": true,)"
         R"( "transition": "ColorTint", "colors": {"normalColor": [1, 1, 1, 1],)"
         R"( "pressedColor": [0.8, 0.8, 0.8, 1], "fadeDuration": 0.1}}])";
}

std::string GeneratedScene() {
  std::string text = "{\"objects\": [\n";
  int n = 0;
  for (int r = 0; r < kRoots; ++r) {
    text += "{\"name\": \"Panel" + std::to_string(r) + "\", \"transform\": {\"position\": [" +
            std::to_string(r) + ", 0, 0]}, \"components\": " + Components(n++) +
            ", \"children\": [\n";
    for (int c = 0; c < kChildrenPerRoot; ++c) {
      text += "  {\"name\": \"Button" + std::to_string(c) +
              "\", \"transform\": {\"position\": [0, " + std::to_string(c) +
              ".5, 0]}, \"components\": " + Components(n++) + "}";
      text += c + 1 < kChildrenPerRoot ? ",\n" : "\n";
    }
    text += r + 1 < kRoots ? "]},\n" : "]}\n";
  }
  return text + "]}\n";
}

void BM_LoadGeneratedScene(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dabble_scene_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string text = GeneratedScene();
  std::ofstream(folder / "scene.json", std::ios::binary) << text;
  const SceneTypes types = SceneTypes::WithEngineTypes();

  using Clock = std::chrono::steady_clock;
  double parseSeconds = 0, loadSeconds = 0;
  for (auto _ : state) {
    // The JSON library alone on the same text (read from the same file).
    const auto p0 = Clock::now();
    {
      std::ifstream in(folder / "scene.json", std::ios::binary);
      std::stringstream read;
      read << in.rdbuf();
      nlohmann::json dom = nlohmann::json::parse(read.str());
      benchmark::DoNotOptimize(dom);
    }
    const auto p1 = Clock::now();
    {
      Scene scene;
      SceneLoader loader(types, folder);
      const auto roots = loader.LoadScene(scene, "scene.json", true);
      const auto l1 = Clock::now();
      if (!loader.Problems().Empty() || roots.size() != kRoots) {
        state.SkipWithError(loader.Problems().Format().c_str());
        break;
      }
      loadSeconds += std::chrono::duration<double>(l1 - p1).count();
      state.PauseTiming();  // tearing the scene down is not loading
    }
    state.ResumeTiming();
    parseSeconds += std::chrono::duration<double>(p1 - p0).count();
  }
  std::filesystem::remove_all(folder);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_object"] = loadSeconds / iterations / kObjects * 1e9;
  state.counters["json_parse_ms"] = parseSeconds / iterations * 1e3;
  state.counters["load_ms"] = loadSeconds / iterations * 1e3;
  state.counters["ratio"] = loadSeconds / parseSeconds;
}
BENCHMARK(BM_LoadGeneratedScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace dabble
