// Loading scene files into objects and components, references, templates and saving back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/transform.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/rotation.h"
#include "engine/render/frame_capture.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/font_atlas.h"
#include "tests/engine/scene/scene_file_fixture.h"

namespace dabble::test {
namespace {

// Gives each field of the root's Gadget a value other than its default, so one that is skipped on
// reading shows up. The references use the three path forms: "Child" relative to the object
// holding it, "/Root/Child" from the top, and "." for the holder itself. Some point at a child
// that comes later in the text, so they cannot be resolved while the root's components are being
// read.
const char* kGadgetScene = R"({
  "assets": {"checker": {"generator": "test.checker", "params": {"size": 2, "shade": 9}}},
  "objects": [
    {"name": "Root", "layer": 3,
     "transform": {"position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]}, "scale": [2, 2, 2]},
     "components": [
       {"component": "Gadget", "flag": true, "count": -5, "small": 200, "big": 18446744073709551615,
        "speed": 0.3, "precise": 0.1, "title": "hello", "mood": "Grumpy",
        "offset": [0.5, -1, 2], "turn": [0, 0, 0.70710677, 0.70710677], "tint": [0.1, 0.2, 0.3, 0.4],
        "paint": [1, 2, 3, 4], "cell": [-2, 7], "weights": [1, 2.5],
        "spots": [{"label": "a", "at": [1, 2]}, {"label": "b"}], "home": {"label": "h"},
        "partner": {"ref": "Child", "index": 1}, "anchor": {"ref": "/Root/Child"},
        "spawn": {"ref": "."}, "listeners": [{"ref": "Child", "component": "Widget"}, null],
        "picture": "checker"}
     ],
     "children": [
       {"name": "Child", "active": false,
        "components": [{"component": "Gadget", "enabled": false}, {"component": "Gadget"},
                       {"component": "Widget", "size": 4}]}
     ]}
  ]
})";

TEST_F(SceneFileTest, EveryKindOfFieldReadsIntoTheComponent) {
  Write("scene.json", kGadgetScene);
  const auto roots = Load();
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  ASSERT_EQ(roots.size(), 1u);
  SceneObject& root = *roots[0];
  EXPECT_EQ(root.Layer(), 3);
  EXPECT_EQ(root.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(root.GetTransform().LocalRotation(), Euler(0, 90, 0));
  EXPECT_EQ(root.GetTransform().LocalScale(), Vec3(2.0f));
  const Gadget& g = *root.GetComponent<Gadget>();
  EXPECT_TRUE(g.flag);
  EXPECT_EQ(g.count, -5);
  EXPECT_EQ(g.small, 200);
  // The largest 64-bit value has to be read as an integer; going through a double would round it
  // up to 2 to the power of 64.
  EXPECT_EQ(g.big, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(g.speed, 0.3f);
  // Compared with the double 0.1. A detour through float would give about 0.1000000015 and fail.
  EXPECT_EQ(g.precise, 0.1);
  EXPECT_EQ(g.title, "hello");
  EXPECT_EQ(g.mood, Mood::Grumpy);
  EXPECT_EQ(g.offset, Vec3(0.5f, -1, 2));
  // The file lists x, y, z, w while the constructor takes w first, so [0, 0, 0.707, 0.707] is a
  // quarter turn about z.
  EXPECT_EQ(g.turn, Quat(0.70710677f, 0, 0, 0.70710677f));
  EXPECT_EQ(g.tint, (RgbaF{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(g.paint, (Rgba32{1, 2, 3, 4}));
  EXPECT_EQ(g.cell, glm::ivec2(-2, 7));
  EXPECT_EQ(g.weights, (std::vector<float>{1.0f, 2.5f}));
  ASSERT_EQ(g.spots.size(), 2u);
  EXPECT_EQ(g.spots[0].label, "a");
  EXPECT_EQ(g.spots[0].at, Vec2(1, 2));
  EXPECT_EQ(g.spots[1].label, "b");
  EXPECT_EQ(g.home.label, "h");
  ASSERT_NE(g.picture, nullptr);
  // The red value 9 comes from "shade" in the file, which proves that the params reached the
  // generator; its own default is 128.
  EXPECT_EQ(g.picture->GetPixel(0, 0).r, 9);

  SceneObject& child = root.Child(0);
  EXPECT_FALSE(child.ActiveSelf());
  const auto gadgets = child.GetComponents<Gadget>();
  ASSERT_EQ(gadgets.size(), 2u);
  EXPECT_FALSE(gadgets[0]->IsEnabled());
  // Child has two Gadgets, so the type alone does not settle the reference; index 1 counts from
  // zero and picks the second, enabled one.
  EXPECT_EQ(g.partner.Get(), gadgets[1]);
  EXPECT_EQ(g.anchor.Get(), &child.GetTransform());
  EXPECT_EQ(g.spawn.Get(), &root);
  ASSERT_EQ(g.listeners.size(), 2u);
  EXPECT_EQ(g.listeners[0].Get(), child.GetComponent<Widget>());
  // A null entry keeps its place in the list as an empty reference instead of being dropped.
  EXPECT_EQ(g.listeners[1].Get(), nullptr);
  EXPECT_EQ(child.GetComponent<Widget>()->size, 4);
}

TEST_F(SceneFileTest, AssetsAreMadeOnceAndShared) {
  // No params are given, so the generator falls back to its own defaults.
  Write("assets/textures.json", R"({"assets": {"shared": {"generator": "test.checker"}}})");
  Write("scene.json", R"({"objects": [
    {"name": "A", "components": [{"component": "Gadget", "picture": "shared"}]},
    {"name": "B", "components": [{"component": "Gadget", "picture": "shared"}]}]})");
  const auto roots = Load();
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  const auto& a = roots[0]->GetComponent<Gadget>()->picture;
  EXPECT_NE(a, nullptr);
  // This compares pointers, not pixels: both components must hold the same texture object, so a
  // change made through one is seen through the other.
  EXPECT_EQ(a, roots[1]->GetComponent<Gadget>()->picture);
  EXPECT_EQ(a, Loader().Assets().Get<Texture2D>("shared"));
}

TEST_F(SceneFileTest, AssetDefinitionsMakeEachEngineAssetType) {
  // Four different colours, so swapped rows, columns or channels would show after the trip through
  // the PNG.
  const std::vector<Rgba32> pixels = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
  // The image goes in the content folder itself while its definition sits in assets/, so "file" is
  // resolved from the content folder and not from the definition's place.
  ASSERT_TRUE(FrameCapture::WritePng((folder / "tex.png").string(), pixels, 2, 2));
  // Definitions refer to each other by name: the material and the sprite use "tex", and the
  // controller uses "clip". The font path is absolute, so the test needs that font installed on
  // the machine.
  Write("assets/all.json", R"({"assets": {
    "tex": {"type": "Texture2D", "file": "tex.png", "filter": "Point", "wrap": "Repeat"},
    "mat": {"type": "Material", "shader": "Sprite", "name": "M", "doubleSided": true,
            "textures": {"_MainTex": "tex"}, "floats": {"_Cut": 0.5}, "colors": {"_Color": [1, 0, 0, 1]}},
    "sprite": {"type": "Sprite", "texture": "tex", "rect": {"x": 1, "width": 1, "height": 2},
               "pixelsPerUnit": 50},
    "font": {"type": "Font", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "pixelSize": 20},
    "clip": {"type": "AnimationClip", "name": "Wave", "length": 1, "loop": true,
             "bones": [{"bone": "Arm", "rotation": [{"time": 0, "value": {"euler": [0, 0, 30]}}]}]},
    "controller": {"type": "AnimatorController",
                   "layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "clip"}]}]},
    "curve": {"type": "Curve", "keys": [{"time": 1, "value": 2}, {"time": 0, "value": 1}]},
    "gradient": {"type": "Gradient", "colorKeys": [{"color": [1, 0, 0, 1], "time": 0}],
                 "alphaKeys": [{"alpha": 0.5, "time": 1}]},
    "beep": {"generator": "tone", "params": {"frequency": 880, "seconds": 0.1}}}})");
  Loader().LoadAssetFiles();
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  const AssetRegistry& a = Loader().Assets();
  const auto tex = a.Get<Texture2D>("tex");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->GetPixels32(), pixels);
  EXPECT_EQ(tex->filter, FilterMode::Point);
  EXPECT_EQ(tex->wrap, WrapMode::Repeat);
  const auto mat = a.Get<Material>("mat");
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->GetShader(), Shader::Sprite);
  // The definition names no blend mode; a material with the Sprite shader comes out as Alpha
  // without one.
  EXPECT_EQ(mat->blend, BlendMode::Alpha);
  EXPECT_TRUE(mat->doubleSided);
  EXPECT_EQ(mat->GetTexture("_MainTex"), tex);
  EXPECT_EQ(mat->GetFloat("_Cut"), 0.5f);
  EXPECT_EQ(mat->GetColor("_Color"), (RgbaF{1, 0, 0, 1}));
  const auto sprite = a.Get<Sprite>("sprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, tex);
  EXPECT_EQ(sprite->rect.x, 1);
  EXPECT_EQ(sprite->rect.height, 2);
  EXPECT_EQ(sprite->pixelsPerUnit, 50.0f);
  ASSERT_NE(a.Get<FontAtlas>("font"), nullptr);
  EXPECT_EQ(a.Get<FontAtlas>("font")->PixelSize(), 20);
  const auto controller = a.Get<AnimatorController>("controller");
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->layers.size(), 1u);
  // The state holds the very clip the registry has, not a second one made from the same
  // definition.
  EXPECT_EQ(controller->layers[0].states[0].clip, a.Get<AnimationClip>("clip"));
  // The key's "euler" form is turned into a quaternion on reading, just as in an object's
  // transform.
  EXPECT_EQ(a.Get<AnimationClip>("clip")->bones[0].rotation[0].value, Euler(0, 0, 30));
  EXPECT_EQ(a.Get<Curve>("curve")->Evaluate(0), 1.0f) << "keys are sorted by time";
  // Colour and alpha have separate keys, so the single alpha key of 0.5 decides this value
  // whatever the colour key says.
  EXPECT_EQ(a.Get<Gradient>("gradient")->Evaluate(1).a, 0.5f);
  // TestTypes does not add "tone" itself, so this generator has to come with the engine's types.
  EXPECT_NE(a.Get<AudioClip>("beep"), nullptr);
}

TEST_F(SceneFileTest, LoadSaveLoadSaveGivesTheSameText) {
  Write("scene.json", kGadgetScene);
  const std::string first = Save(Load("scene.json", true));
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  // The second save is compared with the first, not with the handwritten scene, whose spacing and
  // left-out defaults need not match what the writer produces.
  const auto again = Reload(first);
  ASSERT_TRUE(again->loader.Problems().Empty()) << again->loader.Problems().Format();
  // The saved file defines the scene's assets itself, under the name it was saved as.
  EXPECT_EQ(again->savedAgain, first);
  // References come back as paths, disambiguated where the field's type is not enough.
  EXPECT_NE(first.find(R"("partner": {"ref": "/Root/Child", "index": 1})"), std::string::npos)
      << first;
  // Listeners can hold any component, so the path alone would not say that the Widget is meant.
  // The relative "Child" of the source has also become a path from the top.
  EXPECT_NE(first.find(R"({"ref": "/Root/Child", "component": "Widget"})"), std::string::npos);
  EXPECT_NE(first.find(R"("mood": "Grumpy")"), std::string::npos);
}

TEST_F(SceneFileTest, FloatsReadBackToTheSameBits) {
  // Picked for what text tends to lose: fractions with no exact binary form, the sign of zero, the
  // ends of the range, and infinities, which JSON has no number for. 16777217 is one past 2 to the
  // power of 24, so as a float it is already rounded to 16777216.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          16777217.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  SceneObject& root = scene.CreateTemplate("Root");
  Gadget& g = root.AddComponent<Gadget>();
  g.weights.assign(std::begin(values), std::end(values));
  // The sum is not the double nearest to 0.3 but 0.30000000000000004, so writing too few digits
  // would change it.
  g.precise = 0.1 + 0.2;
  const std::string text = Save({&root});
  Write("scene.json", text);
  const auto roots = Load("scene.json", true);
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText() << text;
  const Gadget& back = *roots[0]->GetComponent<Gadget>();
  ASSERT_EQ(back.weights.size(), std::size(values));
  for (size_t i = 0; i < std::size(values); ++i) {
    // Comparing bits catches a lost sign, since -0.0f == 0.0f is true for floats.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.weights[i]), std::bit_cast<uint32_t>(values[i])) << i;
  }
  EXPECT_EQ(back.precise, 0.1 + 0.2);
}

TEST_F(SceneFileTest, TemplateFilesAreReadOnceAndSharedByEveryReference) {
  // A template file holds one object under "template", and paths inside it start at that object,
  // so "/Spark" means the template's root and not something in the scene.
  Write("templates/spark.json", R"({"template": {"name": "Spark",
    "components": [{"component": "Widget", "size": 9}],
    "children": [{"name": "Glow", "components": [{"component": "Gadget", "anchor": {"ref": "/Spark"}}]}]}})");
  Write("scene.json", R"({"objects": [
    {"name": "A", "components": [{"component": "Gadget", "spawn": {"template": "templates/spark.json"}}]},
    {"name": "B", "components": [{"component": "Gadget", "spawn": {"template": "templates/spark.json"}}]}]})");
  const auto roots = Load();
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  SceneObject* spark = roots[0]->GetComponent<Gadget>()->spawn.Get();
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->IsTemplate());
  // Both fields hold the same pointer, so the second mention of the file reused the template built
  // for the first.
  EXPECT_EQ(spark, roots[1]->GetComponent<Gadget>()->spawn.Get());
  EXPECT_EQ(spark->Child(0).GetComponent<Gadget>()->anchor.Get(), &spark->GetTransform());
  // Only the root counts as a template here; its child "Glow" does not add a second.
  EXPECT_EQ(scene.TemplateCount(), 1u);
  // Template references are saved as the file again.
  const std::string saved = Save(roots);
  EXPECT_NE(saved.find(R"("spawn": {"template": "templates/spark.json"})"), std::string::npos)
      << saved;
}

TEST_F(SceneFileTest, InstancesBuildTheirTemplateInPlaceWithTheirOwnNameAndPlace) {
  Write("ui/button.json", R"({"template": {"name": "Button", "layer": 5,
    "transform": {"position": [1, 0, 0]},
    "components": [{"component": "Gadget", "anchor": {"ref": "/Button/Label"}}],
    "children": [{"name": "Label", "components": [{"component": "Widget", "size": 2}]}]}})");
  // The first instance overrides the name and place and keeps layer 5; the second overrides only
  // the layer. Having no name of its own, the second is reached as "/Menu/Button", by the
  // template's name.
  Write("scene.json", R"({"objects": [{"name": "Menu", "children": [
      {"instance": "ui/button.json", "name": "Play", "transform": {"position": [0, 2, 0]}},
      {"instance": "ui/button.json", "layer": 0}]},
    {"name": "Hud", "components": [{"component": "Gadget", "partner": null,
      "listeners": [{"ref": "/Menu/Play/Label"}, {"ref": "/Menu/Button/Label"}]}]}]})");
  const auto roots = Load("scene.json", true);
  ASSERT_TRUE(Loader().Problems().Empty()) << ProblemText();
  SceneObject& menu = *roots[0];
  ASSERT_EQ(menu.ChildCount(), 2u);
  SceneObject& play = menu.Child(0);
  SceneObject& plain = menu.Child(1);
  EXPECT_EQ(play.Name(), "Play");
  // The instance's position replaces the template's [1, 0, 0] and is not added to it, or x would
  // be 1.
  EXPECT_EQ(play.GetTransform().LocalPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(play.Layer(), 5);
  EXPECT_EQ(plain.Name(), "Button");
  EXPECT_EQ(plain.GetTransform().LocalPosition(), Vec3(1, 0, 0));
  // Zero is a real override and must not be taken for a missing key, which would leave the
  // template's layer 5.
  EXPECT_EQ(plain.Layer(), 0);
  // Paths inside each instance start at its own root.
  EXPECT_EQ(play.GetComponent<Gadget>()->anchor.Get(), &play.Child(0).GetTransform());
  EXPECT_EQ(plain.GetComponent<Gadget>()->anchor.Get(), &plain.Child(0).GetTransform());
  const Gadget& hud = *roots[1]->GetComponent<Gadget>();
  // The path names only the object, and the reference ends up on the Widget that the label
  // carries. It also reaches from Hud into an instance under another root, so the instance's
  // children must exist before it is resolved.
  EXPECT_EQ(hud.listeners[0].Get(), play.Child(0).GetComponent<Widget>());
  EXPECT_EQ(hud.listeners[1].Get(), plain.Child(0).GetComponent<Widget>());

  // Saved as instances again; saving the saved file gives the same text.
  const std::string first = Save(roots);
  EXPECT_NE(first.find(R"("instance": "ui/button.json")"), std::string::npos) << first;
  const auto again = Reload(first);
  ASSERT_TRUE(again->loader.Problems().Empty()) << again->loader.Problems().Format();
  EXPECT_EQ(again->savedAgain, first);
  const std::vector<SceneObject*>& reloaded = again->roots;
  EXPECT_EQ(reloaded[0]->Child(0).GetTransform().LocalPosition(), Vec3(0, 2, 0));
  // If the writer dropped the layer because it is 0, the template's 5 would come back here.
  EXPECT_EQ(reloaded[0]->Child(1).Layer(), 0);
}

// A template tree read from a file and copied at run time equals the same tree built in code.
TEST_F(SceneFileTest, TemplateFromAFileCopiesLikeTheSameTemplateBuiltInCode) {
  Write("templates/button.json", R"({"template": {"name": "Button",
    "transform": {"position": [0, 1, 0]},
    "components": [{"component": "Gadget", "count": 2, "anchor": {"ref": "/Button/Label"},
                    "partner": {"ref": "Label"}}],
    "children": [{"name": "Label", "layer": 5, "components": [{"component": "Gadget", "title": "ok"}]}]}})");
  // On failure this returns null and the reason is in the loader's problems, hence the message on
  // the check that follows.
  SceneObject* fromFile = Loader().LoadTemplate(scene, "templates/button.json");
  ASSERT_NE(fromFile, nullptr) << ProblemText();

  SceneObject& inCode = scene.CreateTemplate("Button");
  inCode.GetTransform().SetLocalPosition({0, 1, 0});
  Gadget& top = inCode.AddComponent<Gadget>();
  // Giving the template as the parent makes the label part of its tree, so Copy takes it along.
  SceneObject& label = scene.CreateObject("Label", &inCode);
  label.SetLayer(5);
  Gadget& labelGadget = label.AddComponent<Gadget>();
  labelGadget.title = "ok";
  top.count = 2;
  top.anchor = label.GetTransform();
  // Both references point inside the template's own tree, the case in which a copy has to redirect
  // them to its own objects.
  top.partner = labelGadget;

  // The two copies live at different addresses, so they are compared as saved text below. There a
  // reference is a path, which matches when both trees have the same names and shape.
  SceneObject* a = scene.Copy(fromFile);
  SceneObject* b = scene.Copy(&inCode);
  ASSERT_TRUE(a && b);
  // The copy's partner must be its own label's Gadget. If it still pointed at the template's,
  // changing one copy through the reference would alter the template instead.
  EXPECT_EQ(a->GetComponent<Gadget>()->partner.Get(), a->Child(0).GetComponent<Gadget>());
  EXPECT_EQ(a->GetComponent<Gadget>()->anchor.Get(), &a->Child(0).GetTransform());
  // Each copy written as its own file: the same text, field by field.
  EXPECT_EQ(Save({a}), Save({b}));
}

}  // namespace
}  // namespace dabble::test
