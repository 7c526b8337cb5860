/*
 * Tests that colouring a tool writes to its renderer's own material instances and leaves the
 * shared material alone. A target names a material slot and a colour property; it holds the
 * instance found for that slot, and SetColor writes through it. A slot that does not exist leaves
 * the target without a material, and a copied tool must find the instances of its own renderer.
 */
#include "game/casting/tool_color.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/render/mesh_renderer.h"

namespace dabble {
namespace {

class ToolColorTest : public ::testing::Test {
 protected:
  ToolColorTest() {
    scene.GetLog().ClearSinks();
    shared = std::make_shared<Material>(Shader::Lit, "Shared");
    shared->SetColor("_Color", {1, 1, 1, 1});
  }

  // A model with `materials` renderer slots, all sharing `shared`, and its colour part.
  ToolColor& MakeTool(std::vector<MaterialTarget> targets, int materials = 2) {
    // The renderer and the targets are filled in while the batch is open, so the part is fully set
    // up when it ends.
    Scene::CreationBatch batch(scene);
    SceneObject& object = scene.CreateObject("Brush");
    renderer = &object.AddComponent<MeshRenderer>();
    for (int i = 0; i < materials; ++i) renderer->sharedMaterials.push_back(shared);
    auto& color = object.AddComponent<ToolColor>();
    color.targetRenderer = *renderer;
    color.targets = std::move(targets);
    return color;
  }

  Scene scene;
  std::shared_ptr<Material> shared;
  // Set by MakeTool, so it is null before the first call and a further call replaces it.
  MeshRenderer* renderer = nullptr;
};

const RgbaF kRed{1, 0, 0, 1};

TEST_F(ToolColorTest, AFreshTargetWritesMainTexOfTheFirstMaterialInstance) {
  ToolColor& color = MakeTool({MaterialTarget{}});
  color.SetColor(kRed);
  const auto first = renderer->GetMaterial(0);
  ASSERT_NE(first, shared);
  EXPECT_EQ(color.targets[0].material, first);
  EXPECT_TRUE(first->HasColor("_MainTex"));
  EXPECT_EQ(first->GetColor("_MainTex"), kRed);
  EXPECT_FALSE(renderer->GetMaterial(1)->HasColor("_MainTex"));
  // The authored material, shared by others, keeps its colours.
  EXPECT_FALSE(shared->HasColor("_MainTex"));
}

TEST_F(ToolColorTest, TwoTargetsOnOneMaterialAreBothWrittenInListOrder) {
  MaterialTarget tint;
  tint.materialId = 1;
  tint.colorPropertyName = "_Tint";
  MaterialTarget main = tint;
  main.colorPropertyName = "_Color";
  ToolColor& color = MakeTool({tint, main});
  color.SetColor(kRed);
  const auto second = renderer->GetMaterial(1);
  EXPECT_EQ(second->GetColor("_Tint"), kRed);
  EXPECT_EQ(second->GetColor("_Color"), kRed);
  // "_Color" came from the shared copy first; "_Tint" is added by the first target.
  ASSERT_EQ(second->Colors().size(), 2u);
  // The instance already had "_Color" from the shared material, so writing it changes that entry
  // in place; with "_Tint" appended there are two entries, not three.
  EXPECT_EQ(second->Colors()[1].first, "_Tint");
  EXPECT_EQ(shared->GetColor("_Color"), (RgbaF{1, 1, 1, 1}));
}

TEST_F(ToolColorTest, ATargetPastTheMaterialsIsReportedAndWritesNothing) {
  MaterialTarget missing;
  missing.materialId = 3;
  MaterialTarget negative;
  negative.materialId = -1;
  ToolColor& color = MakeTool({missing, negative}, 1);
  EXPECT_EQ(color.targets[0].material, nullptr);
  EXPECT_EQ(color.targets[1].material, nullptr);
  color.SetColor(kRed);  // no effect, no crash
  // Neither bad index falls back to the one slot that exists.
  EXPECT_FALSE(renderer->GetMaterial(0)->HasColor("_MainTex"));
  const ValidationReport report = ValidateScene(scene);
  EXPECT_TRUE(report.HasErrors());
}

TEST_F(ToolColorTest, ACopyResolvesItsOwnRenderersInstances) {
  ToolColor& color = MakeTool({MaterialTarget{}});
  SceneObject* copy = scene.Copy(&color.Owner());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<ToolColor>();
  auto* copiedRenderer = copy->GetComponent<MeshRenderer>();
  ASSERT_EQ(copied->targets.size(), 1u);
  // A pointer carried over from the original would still name the original's instance, and
  // colouring the copy would then recolour the original.
  EXPECT_EQ(copied->targets[0].material, copiedRenderer->GetMaterial(0));
  copied->SetColor(kRed);
  EXPECT_FALSE(renderer->GetMaterial(0)->HasColor("_MainTex"));
}

}  // namespace
}  // namespace dabble
