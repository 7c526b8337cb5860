// SceneObject::Path names an object for messages without recursion: a deep chain keeps its root
// and its last levels, and a long name keeps its first 64 bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace dabble {
namespace {

TEST(SceneObjectPath, StaysShortForDeepTreesAndLongNames) {
  struct Case {
    const char* name;
    int levels;            // objects from the root down, each named "N" but the root
    std::string rootName;  // the root's name
    std::string expected;  // the deepest object's path
  };
  std::string last23;
  for (int i = 0; i < 23; ++i) last23 += "/N";
  const Case cases[] = {
      {"three levels", 3, "Root", "Root/N/N"},
      {"twenty-four levels whole", 24, "Root", "Root" + last23},
      {"a chain of 1,000", 1000, "Root", "Root/...(976 levels)" + last23},
      {"a long root name", 2, std::string(100000, 'r'), std::string(64, 'r') + ".../N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    SceneObject* at = &scene.CreateObject(c.rootName);
    for (int i = 1; i < c.levels; ++i) at = &scene.CreateObject("N", at);
    EXPECT_EQ(at->Path(), c.expected);
  }
}

}  // namespace
}  // namespace dabble
