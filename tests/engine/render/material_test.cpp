/*
 * Checks how a material stores named properties and how a renderer turns shared materials into
 * instances of its own. Renderers start out pointing at shared assets; GetMaterial makes a private
 * copy on first access, and DrawMaterial then returns that copy. The tests change one side and
 * look at the other to show that edits don't leak between renderers, assets or template copies.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace dabble {
namespace {

TEST(MaterialTest, PropertiesByKindAndDefaults) {
  Material material(Shader::Character, "Body");
  EXPECT_EQ(material.blend, BlendMode::Opaque);
  EXPECT_EQ(Material(Shader::Sprite).blend, BlendMode::Alpha);
  auto texture = std::make_shared<Texture2D>(4, 4);
  material.SetTexture("_MainTex", texture);
  material.SetColor("_MainTex", {1, 0, 0, 1});  // texture and colour names are separate
  material.SetFloat("_OverAlpha", 0.25f);
  material.SetFloat("_OverAlpha", 0.5f);  // replaces
  EXPECT_EQ(material.GetTexture("_MainTex"), texture);
  EXPECT_EQ(material.GetColor("_MainTex"), (RgbaF{1, 0, 0, 1}));
  EXPECT_EQ(material.GetFloat("_OverAlpha"), 0.5f);
  // Setting the same name twice leaves one entry, not two.
  EXPECT_EQ(material.Floats().size(), 1u);
  EXPECT_FALSE(material.HasTexture("_OverTexture"));
  EXPECT_EQ(material.GetTexture("_OverTexture"), nullptr);
  // An unset float yields the caller's fallback, while an unset colour reads as opaque white.
  EXPECT_EQ(material.GetFloat("_ShowOnlyMain", -1.0f), -1.0f);
  EXPECT_EQ(material.GetColor("_Color"), (RgbaF{1, 1, 1, 1}));
}

class RendererMaterialTest : public ::testing::Test {
 protected:
  RendererMaterialTest() { scene.GetLog().ClearSinks(); }
  // Each renderer gets the same two material pointers, so a difference between two renderers can
  // come only from their instances.
  MeshRenderer& MakeRenderer(const char* name) {
    auto& renderer = scene.CreateObject(name).AddComponent<MeshRenderer>();
    renderer.sharedMaterials = {shared, second};
    return renderer;
  }
  Scene scene;
  std::shared_ptr<Material> shared = std::make_shared<Material>(Shader::Lit, "Shared");
  std::shared_ptr<Material> second = std::make_shared<Material>(Shader::Lit, "Second");
};

TEST_F(RendererMaterialTest, InstancesAreIndependentCopiesMadeOnFirstAccess) {
  shared->SetFloat("_Glow", 1.0f);
  MeshRenderer& a = MakeRenderer("A");
  MeshRenderer& b = MakeRenderer("B");
  // Reading the draw material must not create an instance, so this has to run before the first
  // GetMaterial.
  EXPECT_EQ(a.DrawMaterial(0), shared.get());  // no instance before first access
  EXPECT_FALSE(a.HasInstances());

  std::shared_ptr<Material> mine = a.GetMaterial(0);
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, shared);
  EXPECT_EQ(mine->GetFloat("_Glow"), 1.0f);  // copied with its properties
  EXPECT_EQ(a.GetMaterial(0), mine);         // the same instance from then on
  EXPECT_EQ(a.DrawMaterial(0), mine.get());
  EXPECT_EQ(a.Materials().size(), 2u);
  // Two slots exist, so index 2 is past the end and gives null.
  EXPECT_EQ(a.GetMaterial(2), nullptr);

  mine->SetFloat("_Glow", 0.0f);
  mine->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(shared->GetFloat("_Glow"), 1.0f);
  EXPECT_FALSE(shared->HasColor("_Color"));
  // b's instance is made here, after mine was changed to 0; it still reads 1 because it is copied
  // from the shared asset.
  EXPECT_EQ(b.GetMaterial(0)->GetFloat("_Glow"), 1.0f);
  EXPECT_NE(b.GetMaterial(0), mine);
  EXPECT_NE(a.GetMaterial(1), b.GetMaterial(1));
}

TEST_F(RendererMaterialTest, TemplateCopiesMakeTheirOwnInstances) {
  SceneObject& root = scene.CreateTemplate("Prop");
  auto& renderer = root.AddComponent<MeshRenderer>();
  renderer.sharedMaterials = {shared};
  renderer.GetMaterial(0)->SetFloat("_Glow", 5.0f);  // the template's own instance

  SceneObject* copy = scene.Copy(&root);
  auto* copied = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->sharedMaterials[0], shared);  // assets are shared, not copied
  EXPECT_FALSE(copied->HasInstances());
  // The shared asset never had _Glow. Finding it here would mean the copy took over the template's
  // instance with its value of 5.
  EXPECT_FALSE(copied->GetMaterial(0)->HasFloat("_Glow"));
  EXPECT_NE(copied->GetMaterial(0), renderer.GetMaterial(0));
}

}  // namespace
}  // namespace dabble
