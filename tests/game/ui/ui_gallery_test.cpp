// The gallery panel over a folder of pictures: cards newest first, a damaged picture skipped,
// pictures read as their cards come into view, drags scroll within the cards, a tap opens the
// viewer unless it ends a drag, closing frees the cards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/gallery.h"
#include "game/ui/ui_gallery.h"

namespace dabble {
namespace {

// Builds the gallery's object tree by hand over a store folder of its own, so each test starts
// with no pictures.
class UIGalleryTest : public ::testing::Test {
 protected:
  UIGalleryTest() {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {1080, 1920};
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    storeFolder = std::filesystem::temp_directory_path() /
                  ("dabble_ui_gallery_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(storeFolder);
    scene.Service<Store>().SetFolder(storeFolder);

    // Stays open until the constructor returns, so the gallery's fields are all wired within the
    // batch.
    Scene::CreationBatch batch(scene);
    SceneObject& root = scene.CreateObject("Gallery");
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    auto& group = root.AddComponent<CanvasGroup>();
    gallery = &root.AddComponent<UIGallery>();
    gallery->canvas = canvas;
    gallery->group = group;
    gallery->content = scene.CreateObject("Content", &root).AddComponent<RectTransform>();
    SceneObject& card = scene.CreateTemplate("Card");
    card.AddComponent<RectTransform>();
    card.AddComponent<Image>();
    card.AddComponent<Button>();
    // CardPicture looks this child up by name.
    SceneObject& picture = scene.CreateObject("Picture", &card);
    picture.AddComponent<RectTransform>();
    picture.AddComponent<Image>();
    gallery->cardTemplate = *card.GetComponent<Image>();
    SceneObject& viewer = scene.CreateObject("Viewer", &root);
    viewer.AddComponent<RectTransform>();
    viewer.AddComponent<Image>();
    gallery->viewer = viewer;
    SceneObject& big = scene.CreateObject("Picture", &viewer);
    big.AddComponent<RectTransform>();
    gallery->viewerPicture = big.AddComponent<Image>();
    // The scroll limits expected below depend on this height.
    gallery->viewHeight = 1000.0f;
  }
  ~UIGalleryTest() override { std::filesystem::remove_all(storeFolder); }

  // Pictures of shades 1..n, n the newest.
  void AddPictures(int n) {
    // Uses the scene's store, whose folder the constructor has already set.
    Gallery folder = Gallery::Of(scene);
    for (int i = 1; i <= n; ++i) {
      std::string error;
      const std::vector<Rgba32> pixels(
          static_cast<size_t>(Gallery::kPictureSize) * Gallery::kPictureSize,
          Rgba32{static_cast<uint8_t>(i), 0, 0, 255});
      // A failed assertion leaves only this helper; the calling test runs on.
      ASSERT_TRUE(folder.Add(pixels, error)) << error;
    }
  }
  // Returns 0 when there is no image, sprite or texture, which is why the shades start at 1.
  uint8_t ShadeOf(const Image* image) {
    const Sprite* sprite = image ? image->GetSprite().get() : nullptr;
    return sprite && sprite->texture ? sprite->texture->Pixels()[0].r : 0;
  }
  Image* CardPicture(size_t i) {
    return gallery->Card(i)->Owner().FindChild("Picture")->GetComponent<Image>();
  }
  Button* CardButton(size_t i) { return gallery->Card(i)->Owner().GetComponent<Button>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick();
  }

  Scene scene;
  std::filesystem::path storeFolder;
  UIGallery* gallery = nullptr;
};

TEST_F(UIGalleryTest, ShowsTheCardsNewestFirstAndSkipsADamagedPicture) {
  AddPictures(5);
  // The number 6 makes it the newest, so it takes the first card until it is read.
  std::ofstream(storeFolder / "gallery" / "painting-6.png") << "not a picture";
  gallery->Open();
  EXPECT_TRUE(gallery->IsShown());
  // Cards are made before any picture is read, so the damaged one still counts.
  ASSERT_EQ(gallery->CardCount(), 6u);
  Frames(4);  // three reads a frame
  ASSERT_EQ(gallery->CardCount(), 5u);
  ASSERT_EQ(gallery->Pictures().size(), 5u);
  // The damaged picture has left the list as well as the cards, and painting-5 moves up to index
  // 0.
  EXPECT_EQ(gallery->Pictures()[0].filename(), "painting-5.png");
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(gallery->CardLoaded(i));
    // Card 0 shows shade 5 and card 4 shade 1.
    EXPECT_EQ(ShadeOf(CardPicture(i)), 5 - i);
    EXPECT_EQ(CardPicture(i)->GetSprite()->texture->Width(), UIGallery::kThumbnailSize);
  }
  // Two columns: the second card beside the first, the third below it.
  const Vec3 first = gallery->Card(0)->GetTransform().LocalPosition();
  // A lower row has a smaller y.
  EXPECT_EQ(gallery->Card(1)->GetTransform().LocalPosition().y, first.y);
  EXPECT_LT(gallery->Card(2)->GetTransform().LocalPosition().y, first.y);

  gallery->Close();
  EXPECT_EQ(gallery->CardCount(), 0u);
  std::filesystem::remove_all(storeFolder);  // the folder gone: an empty gallery, no fault
  gallery->Open();
  EXPECT_EQ(gallery->CardCount(), 0u);
}

TEST_F(UIGalleryTest, DragsScrollWithinTheCardsAndOnlyCardsInViewAreRead) {
  AddPictures(9);  // five rows of 480 less a spacing: 2360, of which 1000 show
  gallery->Open();
  // 2360 of cards less the 1000 in view.
  EXPECT_EQ(gallery->MaxScroll(), 1360.0f);
  // Ten frames allow thirty reads for nine pictures, so a card still unread was held back by its
  // position, not by the limit per frame.
  Frames(10);
  EXPECT_TRUE(gallery->CardLoaded(0));
  EXPECT_FALSE(gallery->CardLoaded(8));  // the last row lies below the view
  PointerEventData drag;
  // Two drags of 900 ask for 1800, more than the 1360 there is.
  drag.delta = {0.0f, 900.0f};
  gallery->OnBeginDrag(drag);
  gallery->OnDrag(drag);
  gallery->OnDrag(drag);
  gallery->OnEndDrag(drag);
  EXPECT_EQ(gallery->Scroll(), 1360.0f);  // held at the end
  // The view now covers 1360 to 2360, and the last row starts at 4 * 480 = 1920.
  Frames(2);
  EXPECT_TRUE(gallery->CardLoaded(8));
  // Overshoots the other way, to show that the scroll stops at 0 too.
  drag.delta = {0.0f, -5000.0f};
  gallery->OnDrag(drag);
  EXPECT_EQ(gallery->Scroll(), 0.0f);
}

TEST_F(UIGalleryTest, ATapOpensThePictureFullSizeUnlessItEndsADrag) {
  AddPictures(3);
  gallery->Open();
  Frames(2);
  const PointerEventData tap;
  gallery->OnBeginDrag(tap);
  // The click comes before OnEndDrag, so the gallery must still count the drag as going on.
  CardButton(1)->OnPointerClick(tap);  // the release of a drag that began on the card
  gallery->OnEndDrag(tap);
  EXPECT_FALSE(gallery->ViewerOpen());

  // The same click opens the viewer once the drag has ended.
  CardButton(1)->OnPointerClick(tap);
  ASSERT_TRUE(gallery->ViewerOpen());
  // Of three pictures, card 1 is the second newest: shade 3 - 1 = 2.
  EXPECT_EQ(ShadeOf(gallery->viewerPicture.Get()), 2);
  // The viewer shows the picture at its stored size, not the card's thumbnail.
  EXPECT_EQ(gallery->viewerPicture->GetSprite()->texture->Width(), Gallery::kPictureSize);
  gallery->CloseViewer();
  EXPECT_FALSE(gallery->ViewerOpen());
  // Closing also lets go of the large picture's sprite.
  EXPECT_EQ(gallery->viewerPicture->GetSprite(), nullptr);
}

}  // namespace
}  // namespace dabble
