// Every component type the content registers survives a trip through a scene file field by
// field: a fresh component is written with all its fields, every value is changed, the result
// read into another fresh component and written again must give the changed values back. A
// field missing from Reflect's reading or writing, or a type the format cannot hold, fails here.
#include "game/registry/component_types.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/json_print.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"

namespace dabble {
namespace {

// Changes every value a round trip must carry: integers move by one (toward zero when positive,
// so every integer stays in range), positive floats halve and others grow by one (so shares stay
// within 0..1), bools flip, strings that name no enum value grow a suffix,
// and enum names move to the next name of their table (a name that several enums share is
// kept: its table cannot be told from the text).
void Perturb(JsonValue& v, const EnumNames& enums) {
  using Kind = JsonValue::Kind;
  switch (v.kind) {
    case Kind::Bool: v.boolean = !v.boolean; break;
    case Kind::Int: v.integer = v.integer > 0 ? v.integer - 1 : v.integer + 1; break;
    case Kind::UInt: v.unsignedInteger = v.unsignedInteger > 0 ? v.unsignedInteger - 1 : 1; break;
    case Kind::Float: v.number = v.number > 0 ? v.number / 2 : v.number + 1.0; break;
    case Kind::String: {
      const auto tables = enums.TablesNaming(v.text);
      if (tables.size() == 1) {
        const EnumNames::Table* table = tables.front();
        for (size_t i = 0; i < table->names.size(); ++i) {
          if (table->names[i].first == v.text) {
            v.text = table->names[(i + 1) % table->names.size()].first;
            break;
          }
        }
      } else if (tables.empty()) {
        v.text += "~";
      }
      break;
    }
    case Kind::Array:
      for (auto& e : v.items) Perturb(e, enums);
      break;
    case Kind::Object:
      for (auto& [k, m] : v.members) Perturb(m, enums);
      break;
    case Kind::Null: break;
  }
}

TEST(ContentComponentTypes, EveryRegisteredTypeRoundTripsFieldByField) {
  const SceneTypes types = ContentSceneTypes();
  ASSERT_GT(types.components.All().size(), 50u);
  SceneLoader loader(types, ".");
  Scene scene;
  scene.GetLog().ClearSinks();
  for (const auto& entry : types.components.All()) {
    SCOPED_TRACE(entry.name);
    SceneObject& holder = scene.CreateTemplate(entry.name);
    const std::vector<SceneObject*> roots{&holder};
    Component& fresh = entry.add(holder);
    SceneProblems problems;
    JsonValue written = WriteComponent(fresh, roots, loader, problems, {.allFields = true});
    ASSERT_TRUE(problems.Empty()) << problems.Format();
    for (auto& [name, value] : written.members) {
      if (name != "component") Perturb(value, types.enums);
    }

    // Read the changed fields into another fresh component, as a scene file would.
    JsonValue file = JsonValue::MakeObject();
    JsonValue& objects = file.Add("objects", JsonValue::MakeArray());
    JsonValue object = JsonValue::MakeObject();
    object.Add("name", JsonValue::MakeString(entry.name));
    JsonValue components = JsonValue::MakeArray();
    components.items.push_back(written);
    object.Add("components", std::move(components));
    objects.items.push_back(std::move(object));
    const std::string text = PrintJson(file);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dabble_types_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scene.json") << text;
    SceneLoader reader(types, dir);
    const auto loaded = reader.LoadScene(scene, "scene.json", true);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(reader.Problems().Empty()) << reader.Problems().Format() << text;
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0]->ComponentCount(), 1u);
    SceneProblems again;
    const JsonValue rewritten =
        WriteComponent(loaded[0]->ComponentAt(0), loaded, reader, again, {.allFields = true});
    ASSERT_TRUE(again.Empty()) << again.Format();
    ASSERT_EQ(rewritten.members.size(), written.members.size());
    for (size_t i = 0; i < written.members.size(); ++i) {
      EXPECT_EQ(rewritten.members[i].first, written.members[i].first);
      EXPECT_EQ(PrintJsonCompact(rewritten.members[i].second),
                PrintJsonCompact(written.members[i].second))
          << "field " << written.members[i].first;
    }
  }
}

}  // namespace
}  // namespace dabble
