// The layout pass's placements against the plain per-graphic path (parent chain walked on
// demand): same matrices, rectangles, quads and hit results, to the bit.
#include <cstring>
#include <functional>
#include <utility>

#include "engine/render/quad_batch_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_component_kinds.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dabble {
namespace {

// Compares raw bytes, which is stricter than comparing floats with ==: 0.0f and -0.0f count as
// different, while two NaNs with the same bits count as equal.
bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// The size test comes first so that memcmp cannot read past the end of a shorter vertex array. The
// order of the quads counts too, since the arrays are compared from start to end.
bool SameQuads(const QuadBatch2D& a, const QuadBatch2D& b) {
  return a.Vertices().size() == b.Vertices().size() &&
         SameBytes(a.Vertices().data(), b.Vertices().data(),
                   a.Vertices().size() * sizeof(QuadVertex2D));
}

// A canvas on an odd screen (non-unit scale) holding rotated and scaled panels, a parent
// without a rect transform, stretched anchors, a row layout, a nested canvas, filled images and
// labels, so that every step of the top-down pass is exercised.
struct PlacementTest : UiTest {
  // UiTest's constructor has already run, so canvas and canvasObject exist here. The tests later
  // look up "tilted", "a", "bare", "filled" and "bar" by name and use the result without a null
  // check, so a renamed object must be renamed there as well.
  PlacementTest() {
    scene.GetScreen() = {719, 1283};
    canvas->matchWidthOrHeight = 0.3f;
    SceneObject& tilted = scene.CreateObject("tilted", canvasObject);
    auto& trt = tilted.AddComponent<RectTransform>();
    // The minimum and maximum anchors differ on both axes, by 0.6 and 0.7, so this rectangle
    // depends on its parent's size and has to follow a change of screen.
    trt.SetAnchors({0.1f, 0.2f}, {0.7f, 0.9f});
    trt.sizeDelta = {-13.5f, 7.25f};
    trt.SetPivot({0.3f, 0.8f});
    tilted.GetTransform().SetLocalRotation(glm::angleAxis(0.37f, glm::vec3(0, 0, 1)));
    tilted.GetTransform().SetLocalScale({1.3f, 0.7f, 1.0f});
    tilted.AddComponent<CanvasGroup>().alpha = 0.6f;
    AddImage("a", {33.3f, 71.1f}, {90.5f, 40.25f}, &tilted);
    Image& filled = AddImage("filled", {-120.7f, 15.0f}, {64, 64}, &tilted);
    filled.type = Image::Type::Filled;
    filled.fillAmount = 0.43f;
    Image& bar = AddImage("bar", {0, -50}, {200, 20}, &tilted);
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillOrigin = 1;
    bar.fillAmount = 0.3f;

    SceneObject& bare = scene.CreateObject("bare", &tilted);  // no rect transform
    // The position has a z part as well, so a matrix that handled just x and y would not match.
    bare.GetTransform().SetLocalPosition({17.0f, -9.5f, 2.0f});
    bare.GetTransform().SetLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 0, 1)));
    AddImage("underBare", {5, 5}, {30, 30}, &bare);

    SceneObject& row = scene.CreateObject("row", canvasObject);
    auto& rrt = row.AddComponent<RectTransform>();
    rrt.sizeDelta = {500, 120};
    rrt.SetAnchoredPosition({10, -300});
    auto& hl = row.AddComponent<HorizontalLayoutGroup>();
    hl.spacing = 7.5f;
    hl.childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 3; ++i) {
      // The widths are 40, 55 and 70. With two gaps of 7.5 the cells take 180 of the row's 500
      // units.
      Image& cell = AddImage("cell", {0, 0}, {40.0f + 15.0f * static_cast<float>(i), 50}, &row);
      cell.Owner().AddComponent<Button>();
    }

    SceneObject& nested = scene.CreateObject("nested", canvasObject);
    nested.AddComponent<Canvas>();
    nested.GetTransform().SetLocalScale({0.9f, 1.1f, 1.0f});
    SceneObject& text = scene.CreateObject("text", &nested);
    auto& lrt = text.AddComponent<RectTransform>();
    lrt.sizeDelta = {310, 90};
    lrt.SetAnchoredPosition({-40.5f, 200.25f});
    auto& label = text.AddComponent<Label>();
    label.font = FontAtlas::Load(FontAtlas::kDefaultFontPath, 32, 512);
    label.fontSize = 28;
    label.text = "Fresh <b>paint</b> 12";
  }

  CanvasRegistry& Registry() { return scene.Service<CanvasRegistry>(); }
};

// The steps share one scene and one registry, so their changes add up: the last pass still has the
// new screen size and the moved transforms. That is also why "hierarchy" comes last, as it removes
// and moves objects that earlier steps might look up.
TEST_F(PlacementTest, PassPlacementsEqualThePlainOnes) {
  scene.Tick();
  // Each step changes something a placement is made from (nothing, for the first) before the
  // next pass; the pass must notice it wherever it reuses earlier results.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"unchanged", [] {}},
      {"screen",
       [&] {
         scene.GetScreen() = {1000, 1500};
       }},  // moves anchored children
      {"transforms",
       [&] {
         SceneObject& tilted = *canvasObject->FindChild("tilted");
         // Turning the parent changes the world matrix of whatever hangs below it, although the
         // children's own local values stay as they were.
         tilted.GetTransform().SetLocalRotation(glm::angleAxis(-0.2f, glm::vec3(0, 0, 1)));
         tilted.FindChild("a")->GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
         // This object has no rect transform and no graphic of its own, so the change shows up
         // just in "underBare", one level further down.
         tilted.FindChild("bare")->GetTransform().SetLocalPosition({3.0f, 4.0f, -1.0f});
       }},
      {"hierarchy",
       [&] {
         SceneObject& tilted = *canvasObject->FindChild("tilted");
         scene.DestroyNow(tilted.FindChild("filled"));
         AddImage("late", {7, 8}, {20, 30}, &tilted);
         // "bar" leaves "tilted" and its CanvasGroup, which changes both its parent rectangle and
         // its place in the hierarchy.
         tilted.FindChild("bar")->GetTransform().SetParent(&canvasObject->GetTransform(), false);
       }},
  };
  for (const auto& [name, change] : steps) {
    SCOPED_TRACE(name);
    change();
    // No Tick runs between the change and this call, so Refresh itself has to pick up what the
    // step did.
    Registry().Refresh();
    std::vector<Graphic*> listed;
    for (const UIGraphicEntry& e : Registry().Graphics()) listed.push_back(e.graphic.Get());
    // Comparing the vectors checks order as well as content. A destroyed graphic still listed, a
    // new one left out or two swapped ones would fail here.
    EXPECT_EQ(listed, canvasObject->GetComponentsInChildren<Graphic>());
    for (const UIGraphicEntry& e : Registry().Graphics()) {
      Graphic* g = e.graphic.Get();
      // An ASSERT, because g is dereferenced on the next lines.
      ASSERT_NE(g, nullptr);
      SCOPED_TRACE(g->Owner().Path());
      const UIPlacement plain = g->CurrentPlacement();
      EXPECT_TRUE(SameBytes(&e.placement.toWorld, &plain.toWorld, sizeof(glm::mat4)));
      EXPECT_TRUE(SameBytes(&e.placement.rect, &plain.rect, sizeof(UIRect)));
      EXPECT_EQ(e.placement.hasRect, plain.hasRect);

      QuadBatch2D fast, reference;
      // Both batches get the same alpha, so a difference between them can come just from the
      // placement: handed in here, worked out by the graphic itself in the call below.
      g->PopulateAt(fast, e.alpha, e.placement);
      g->Populate(reference, e.alpha);
      // Without this, a graphic that draws nothing would pass, since two empty batches compare
      // equal.
      EXPECT_GT(reference.QuadCount(), 0u);
      EXPECT_TRUE(SameQuads(fast, reference));
    }
  }
}

TEST_F(PlacementTest, PassHitTestsAgreeWithThePlainOnes) {
  scene.Tick();
  Registry().Refresh();
  // Counts the points that the reference says are inside, to show at the end that the comparison
  // was not made on misses alone.
  int hits = 0;
  for (const UIGraphicEntry& e : Registry().Graphics()) {
    Graphic* g = e.graphic.Get();
    const RectTransform* rt = g->GetRectTransform();
    ASSERT_NE(rt, nullptr);
    SCOPED_TRACE(g->Owner().Path());
    // A coarse grid over the screen, and points on and just around each corner.
    std::vector<Vec2> points;
    // The grid starts and ends beyond the 719 x 1283 screen, so points outside it are tried as
    // well. It has 102 columns and 111 rows, which is 11322 points for a graphic.
    for (float x = -10.0f; x < 730.0f; x += 7.3f) {
      for (float y = -10.0f; y < 1300.0f; y += 11.9f) points.emplace_back(x, y);
    }
    for (const Vec3& c : rt->WorldCorners()) {
      for (const Vec2 d :
           {Vec2(0), Vec2(0.01f, 0), Vec2(-0.01f, 0), Vec2(0, 0.01f), Vec2(0, -0.01f)}) {
        // Vec2(c) drops the corner's z. The corner itself and four neighbours 0.01 away probe the
        // edge, where a small difference in rounding would change the answer.
        points.push_back(Vec2(c) + d);
      }
    }
    for (const Vec2 p : points) {
      const bool reference = rt->ContainsWorldPoint(p);
      hits += reference;
      // The first check hands over the pass's placement and the second does not, so a failure
      // shows which path is wrong. ASSERT stops at the first mismatch instead of printing
      // thousands.
      ASSERT_EQ(g->HitTestAt(p, e.placement), reference) << p.x << "," << p.y;
      ASSERT_EQ(g->HitTest(p), reference) << p.x << "," << p.y;
    }
  }
  EXPECT_GT(hits, 100);
}

TEST_F(PlacementTest, DrawnFrameMatchesThePlainPath) {
  scene.Tick();
  // Draw returns a reference to the fixture's frame, so the batch is copied to stay as it was
  // drawn.
  const QuadBatch2D drawn = Draw();
  QuadBatch2D reference;
  // The graphics go into a single batch in registry order, so the comparison below also covers the
  // drawing order across graphics.
  for (const UIGraphicEntry& e : Registry().Graphics())
    e.graphic.Get()->Populate(reference, e.alpha);
  EXPECT_EQ(drawn.QuadCount(), reference.QuadCount());
  EXPECT_TRUE(SameQuads(drawn, reference));
}

TEST(UiComponentKindsTest, KindsAndHandlersMatchDynamicCast) {
  Scene scene;
  scene.GetLog().ClearSinks();
  SceneObject& o = scene.CreateObject("o");
  Component* components[] = {
      &o.AddComponent<RectTransform>(), &o.AddComponent<Image>(),
      &o.AddComponent<Button>(),        &o.AddComponent<PointerRecorder>(),
      &o.AddComponent<CanvasGroup>(),   &o.AddComponent<HorizontalLayoutGroup>()};
  // Entry i belongs to components[i], so the two arrays must be kept in the same order. An Image
  // is expected under the kind Graphic, and components with no kind of their own come out as
  // Other.
  const UIKind kinds[] = {UIKind::RectTransform, UIKind::Graphic,
                          UIKind::Other,         UIKind::Other,
                          UIKind::CanvasGroup,   UIKind::HorizontalLayoutGroup};
  UIComponentKinds table;
  for (int pass = 0; pass < 2; ++pass) {  // learnt, then remembered
    for (size_t i = 0; i < std::size(components); ++i) {
      Component& c = *components[i];
      EXPECT_EQ(table.Of(c).kind, kinds[i]) << i;
      // Comparing addresses also checks the pointer adjustment: in a class with several bases,
      // such as PointerRecorder, the handler part does not start where the Component part does.
      // Components without the interface must give null, as dynamic_cast does.
      EXPECT_EQ(table.Handler<IPointerDownHandler>(c), dynamic_cast<IPointerDownHandler*>(&c)) << i;
      EXPECT_EQ(table.Handler<IDragHandler>(c), dynamic_cast<IDragHandler*>(&c)) << i;
      EXPECT_EQ(table.Handler<IPointerEnterHandler>(c), dynamic_cast<IPointerEnterHandler*>(&c))
          << i;
      EXPECT_EQ(table.Handler<IDeselectHandler>(c), dynamic_cast<IDeselectHandler*>(&c)) << i;
      EXPECT_EQ(table.Handler<IEndDragHandler>(c), dynamic_cast<IEndDragHandler*>(&c)) << i;
    }
  }
  SceneObject& root = scene.CreateObject("canvas");
  // By now the table has been filled by the loops, so this checks that it still learns a type it
  // has not met.
  EXPECT_EQ(table.Of(root.AddComponent<Canvas>()).kind, UIKind::Canvas);
}

}  // namespace
}  // namespace dabble
