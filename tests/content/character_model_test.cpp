// Each shipped character made from its model is the character its builder makes: the same tree
// of names, placements and layers, the same meshes, materials and skin, the same paint canvas
// and the same clips, value for value; only the normals, stored as bytes, point within a degree
// of the builder's.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include "game/characters/character_from_model.h"
#include "game/frame/character.h"
#include "game/painting/paint_canvas.h"
#include "tools/character_export/builders/characters.h"

namespace dabble {
namespace {

// Three steps up from this source file lead through tests/content and tests to the root of the
// tree, so the test reads the models beside the sources, whatever the working directory.
const std::filesystem::path kCharacters =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "game" /
    "characters";

// Textures are compared by slot name and pixels, not by pointer, since each side may hold its own
// texture objects. They are matched by index, so their order counts; the fatal size check keeps
// that index in range for both.
void ExpectSameMaterial(const Material& a, const Material& b) {
  EXPECT_EQ(a.GetShader(), b.GetShader());
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.blend, b.blend);
  EXPECT_EQ(a.doubleSided, b.doubleSided);
  EXPECT_EQ(a.Colors(), b.Colors());
  EXPECT_EQ(a.Floats(), b.Floats());
  ASSERT_EQ(a.Textures().size(), b.Textures().size());
  for (size_t i = 0; i < a.Textures().size(); ++i) {
    EXPECT_EQ(a.Textures()[i].first, b.Textures()[i].first);
    EXPECT_TRUE(a.Textures()[i].second->GetPixels32() == b.Textures()[i].second->GetPixels32());
  }
}

// Walks both trees in step, matching children by index, so a changed child order shows up as a
// difference. A fatal check leaves only the call it is in: the rest of that branch is skipped,
// while its siblings are still compared. The trace adds the path of each level to a failure
// message.
void ExpectSameTree(const SceneObject& a, const SceneObject& b) {
  SCOPED_TRACE(a.Path());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Layer(), b.Layer());
  EXPECT_EQ(a.GetTransform().LocalPosition(), b.GetTransform().LocalPosition());
  EXPECT_EQ(a.GetTransform().LocalRotation(), b.GetTransform().LocalRotation());
  EXPECT_EQ(a.GetTransform().LocalScale(), b.GetTransform().LocalScale());
  const auto* ra = a.GetComponent<MeshRenderer>();
  const auto* rb = b.GetComponent<MeshRenderer>();
  // Either both objects have a renderer or neither does, which is why testing `ra` alone is enough
  // below.
  ASSERT_EQ(ra == nullptr, rb == nullptr);
  if (ra) {
    const Mesh &ma = *ra->mesh, &mb = *rb->mesh;
    EXPECT_EQ(ma.name, mb.name);
    // Comparing inside EXPECT_TRUE keeps whole vertex arrays out of the failure message.
    EXPECT_TRUE(ma.positions == mb.positions);
    ASSERT_EQ(ma.normals.size(), mb.normals.size());
    size_t turned = 0;
    for (size_t i = 0; i < ma.normals.size(); ++i) {
      // With both normals at unit length the dot product is the cosine of the angle between them,
      // and cos 1° is about 0.99985. A dot of 0.9999, about 0.8°, passes; 0.9997, about 1.4°, is
      // counted. Counting gives one failure for the mesh instead of one for each vertex.
      if (glm::dot(glm::normalize(ma.normals[i]), glm::normalize(mb.normals[i])) <
          std::cos(glm::radians(1.0f)))
        ++turned;
    }
    EXPECT_EQ(turned, 0u) << "normals turned by more than a degree";
    EXPECT_TRUE(ma.uvs == mb.uvs);
    EXPECT_TRUE(ma.indices == mb.indices);
    ASSERT_EQ(ra->sharedMaterials.size(), 1u);
    ExpectSameMaterial(*ra->sharedMaterials[0], *rb->sharedMaterials[0]);
  }
  if (const auto* ca = a.GetComponent<PaintCanvas>()) {
    const auto* cb = b.GetComponent<PaintCanvas>();
    ASSERT_TRUE(cb);
    EXPECT_EQ(ca->canvasSize, cb->canvasSize);
    EXPECT_EQ(ca->intColor, cb->intColor);
    EXPECT_EQ(ca->color, cb->color);
  }
  ASSERT_EQ(a.ChildCount(), b.ChildCount());
  for (size_t i = 0; i < a.ChildCount(); ++i) ExpectSameTree(a.Child(i), b.Child(i));
}

// Times and values must be exactly equal, with no tolerance, so exporting and loading may not
// round a key. The fatal size check guards the indexing of `b`.
template <class T>
void ExpectSameKeys(const std::vector<Keyframe<T>>& a, const std::vector<Keyframe<T>>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].time, b[i].time);
    EXPECT_EQ(a[i].value, b[i].value);
  }
}

TEST(CharacterModelTest, EveryModelMakesWhatItsBuilderMakes) {
  for (const CharacterEntry& entry : GameCharacters()) {
    SCOPED_TRACE(entry.name);
    std::string stem = entry.name;
    // Model files start with a small letter, so "Robot" is looked up as robot.glb. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    stem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(stem[0])));
    CharacterSource source;
    std::vector<std::string> problems;
    source.model = GltfModel::Load(kCharacters / (stem + ".glb"), problems);
    ASSERT_TRUE(source.model) << problems[0];
    // The canvas colour is set on the source here for this one character; the others keep the
    // source's default. ExpectSameTree compares the resulting canvas colours with the builder's.
    if (stem == "pebble") source.canvasColor = {245, 230, 205, 255};
    const CharacterSettings settings;
    // Each version gets its own scene, so the two cannot affect each other. Their holders share a
    // name so that the object paths compared below can agree.
    Scene built, loaded;
    built.GetLog().ClearSinks();
    loaded.GetLog().ClearSinks();
    const PreparedCharacter fromCode = entry.prepare(settings);
    Character& a = entry.build(built, &built.CreateTemplate("Holder"), settings, fromCode);
    // The source carries a model but no layer images, so it is checked with no paint layers asked
    // for.
    ASSERT_EQ(CheckCharacterSource(source, CharacterSettings{.paintLayers = 0}), "");
    const PreparedCharacter fromModel = PrepareCharacter(source, settings);
    Character& b =
        BuildCharacter(loaded, &loaded.CreateTemplate("Holder"), source, settings, fromModel);
    ExpectSameTree(a.Owner(), b.Owner());
    EXPECT_EQ(a.HeadBone()->Owner().Path(), b.HeadBone()->Owner().Path());
    const auto& la = a.Owner().GetComponent<Animator>()->controller->layers[0];
    const auto& lb = b.Owner().GetComponent<Animator>()->controller->layers[0];
    ASSERT_EQ(la.states.size(), lb.states.size());
    // States are matched by index in the first layer, so their order must agree as well as their
    // names.
    for (size_t s = 0; s < la.states.size(); ++s) {
      const AnimationClip &ca = *la.states[s].clip, &cb = *lb.states[s].clip;
      SCOPED_TRACE(ca.name);
      EXPECT_EQ(la.states[s].name, lb.states[s].name);
      EXPECT_EQ(ca.length, cb.length);
      EXPECT_EQ(ca.loop, cb.loop);
      ASSERT_EQ(ca.bones.size(), cb.bones.size());
      for (size_t i = 0; i < ca.bones.size(); ++i) {
        // Tracks are paired by position in the list, so the bone must match before comparing their
        // keys means anything.
        EXPECT_EQ(ca.bones[i].bone, cb.bones[i].bone);
        ExpectSameKeys(ca.bones[i].position, cb.bones[i].position);
        ExpectSameKeys(ca.bones[i].rotation, cb.bones[i].rotation);
        ExpectSameKeys(ca.bones[i].scale, cb.bones[i].scale);
      }
    }
  }
}

// The game prepares with a second worker building the collision tree; what it makes is what a
// preparation on one thread makes.
TEST(CharacterModelTest, PreparingWithAHelperWorkerMakesTheSamePreparation) {
  CharacterSource source;
  std::vector<std::string> problems;
  source.model = GltfModel::Load(kCharacters / "robot.glb", problems);
  ASSERT_TRUE(source.model) << problems[0];
  std::string error;
  source.stencil = EncodedImage::FromFile(kCharacters / "robot_stencil.png", error);
  source.overlay = EncodedImage::FromFile(kCharacters / "robot_overlay.png", error);
  ASSERT_TRUE(source.stencil && source.overlay) << error;
  const CharacterSettings settings;
  Worker helper;
  const PreparedCharacter alone = PrepareCharacter(source, settings);
  const PreparedCharacter helped = PrepareCharacter(source, settings, &helper);
  EXPECT_EQ(alone.body, helped.body);
  ASSERT_TRUE(alone.bodyGeometry && helped.bodyGeometry);
  // The two geometries must be separate objects; otherwise the comparisons that follow would hold
  // one object against itself.
  EXPECT_NE(alone.bodyGeometry, helped.bodyGeometry);
  EXPECT_TRUE(alone.bodyGeometry->Positions() == helped.bodyGeometry->Positions());
  const Vec3 middle = (alone.bodyGeometry->Min() + alone.bodyGeometry->Max()) * 0.5f;
  // Equal positions say nothing about the collision tree, so rays are cast through both. Each
  // starts at an offset from the middle and heads back to it: from (0, 0, -5) the direction is (0,
  // 0, 1), and a length of 20 reaches well past the middle. Both trees must report the same
  // triangle.
  for (const Vec3& from : {Vec3(0, 0, -5), Vec3(3, 0.2f, 0), Vec3(0.1f, 5, 0.1f)}) {
    const Vec3 towards = glm::normalize(-from);
    const auto a = alone.bodyGeometry->Cast(middle + from, towards, 20.0f, false);
    const auto b = helped.bodyGeometry->Cast(middle + from, towards, 20.0f, false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->triangle, b->triangle);
  }
  ASSERT_TRUE(alone.canvas && helped.canvas);
  EXPECT_TRUE(alone.canvas->GetPixels32() == helped.canvas->GetPixels32());
  ASSERT_TRUE(alone.paint.stencil && helped.paint.stencil && helped.paint.overlay);
  EXPECT_TRUE(alone.paint.stencil->GetPixels32() == helped.paint.stencil->GetPixels32());
  EXPECT_TRUE(alone.paint.overlay->GetPixels32() == helped.paint.overlay->GetPixels32());
}

}  // namespace
}  // namespace dabble
