/*
 * Lists the gallery's picture paths, makes one card for each, and reads the pixels later, frame by
 * frame. pictures_ and cards_ run in parallel: index i means the same painting in both, so
 * whatever adds or removes an entry must do so in both. Open fills the lists, OnFrame hands cards
 * in view to Load, and Place derives card positions from index and settings. Clicks and drags meet
 * in dragged_, which keeps a moving press from opening a picture.
 */
#include "game/ui/ui_gallery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/gallery.h"

namespace dabble {
namespace {

// Copies the pixels into a new square texture. `pixels` must hold no more than size x size
// entries, since std::copy does not check the room in the destination.
std::shared_ptr<Sprite> SpriteOf(const std::vector<Rgba32>& pixels, int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = "Painting";
  std::copy(pixels.begin(), pixels.end(), texture->MutablePixels().begin());
  texture->MarkAllDirty();
  return Sprite::Create(texture, {0.5f, 0.5f}, 100.0f);
}

// Returns nullptr when the card has no "Picture" child or that child has no Image; Load then
// leaves the card without a painting.
Image* PictureOfCard(const Image& card) {
  SceneObject* picture = card.Owner().FindChild("Picture");
  return picture ? picture->GetComponent<Image>() : nullptr;
}

}  // namespace

void UIGallery::Reflect(Reflector& r) {
  UIElement::Reflect(r);
  r.Field("content", content, FieldFlags::Required);
  r.Field("cardTemplate", cardTemplate, FieldFlags::Required);
  r.Field("viewer", viewer, FieldFlags::Required);
  r.Field("viewerPicture", viewerPicture, FieldFlags::Required);
  r.Field("empty", empty);
  r.Field("columns", columns);
  r.Field("cardSize", cardSize);
  r.Field("spacing", spacing);
  r.Field("firstRowY", firstRowY);
  r.Field("viewHeight", viewHeight);
}

void UIGallery::OnCreate() {
  if (SceneObject* v = viewer.Get()) v->SetActive(false);
  if (SceneObject* e = empty.Get()) e->SetActive(false);
}

void UIGallery::Open() {
  ClearCards();
  CloseViewer();
  pictures_ = Gallery::Of(GetScene()).Pictures();
  // The click handler holds Refs rather than raw pointers, so a gallery or card destroyed before
  // the click is noticed when it is looked up.
  const Ref<UIGallery> self(this);
  for (size_t i = 0; i < pictures_.size(); ++i) {
    SceneObject* copy =
        cardTemplate ? GetScene().Copy(&cardTemplate->Owner(), &content->Owner()) : nullptr;
    Image* card = copy ? copy->GetComponent<Image>() : nullptr;
    // Without a usable copy the loop ends early, and the resize below cuts pictures_ to the cards
    // made, which keeps the two lists parallel.
    if (!card) break;
    copy->SetActive(true);
    const Ref<Image> which(card);
    if (Button* button = copy->GetComponent<Button>()) {
      // The handler carries the card and not its index: when Load removes a damaged picture, later
      // indices move down by one.
      button->onClick.Add(this, [self, which] {
        if (UIGallery* g = self.Get()) g->CardClick(which.Get());
      });
    }
    cards_.push_back({which, false});
  }
  pictures_.resize(cards_.size());
  scroll_ = 0.0f;
  Place();
  Show(true);
  GetScene().GetLog().Info("gallery: opened with " + std::to_string(cards_.size()) +
                           " painting(s)");
}

void UIGallery::Close() {
  CloseViewer();
  ClearCards();
  Hide(true);
}

void UIGallery::ClearCards() {
  for (const CardEntry& c : cards_) {
    if (Image* card = c.card.Get()) GetScene().DestroyNow(&card->Owner());
  }
  cards_.clear();
  pictures_.clear();
}

const Image* UIGallery::Card(size_t index) const {
  return index < cards_.size() ? cards_[index].card.Get() : nullptr;
}

bool UIGallery::CardLoaded(size_t index) const {
  return index < cards_.size() && cards_[index].loaded;
}

bool UIGallery::ViewerOpen() const {
  const SceneObject* v = viewer.Get();
  return v && v->ActiveSelf();
}

float UIGallery::MaxScroll() const {
  // At least one column, so a setting of 0 or less cannot cause a division by zero here, in Place
  // or in InView.
  const int perRow = std::max(columns, 1);
  // Rounds up so a part-filled row counts: 5 cards in 2 columns give (5 + 2 - 1) / 2 = 3 rows.
  // With the default sizes that is 3 x 480 - 40 = 1400 high, so the scroll ends at 1400 - 1300 =
  // 100.
  const size_t rows = (cards_.size() + static_cast<size_t>(perRow) - 1) / perRow;
  const float height = rows == 0 ? 0.0f : rows * (cardSize.y + spacing) - spacing;
  return std::max(height - viewHeight, 0.0f);
}

void UIGallery::SetScroll(float value) {
  scroll_ = std::clamp(value, 0.0f, MaxScroll());
  Place();
}

void UIGallery::Place() {
  const int perRow = std::max(columns, 1);
  for (size_t i = 0; i < cards_.size(); ++i) {
    Image* card = cards_[i].card.Get();
    if (!card) continue;
    const int row = static_cast<int>(i) / perRow;
    const int column = static_cast<int>(i) % perRow;
    // Centres the columns on x = 0: two columns with the default sizes stand at -240 and 240.
    const float x = (column - (perRow - 1) * 0.5f) * (cardSize.x + spacing);
    const float y = firstRowY - row * (cardSize.y + spacing);
    card->GetTransform().SetLocalPosition({x, y, 0.0f});
  }
  if (RectTransform* c = content.Get()) {
    // The scroll moves the parent, so the cards' own positions do not depend on it; InView has to
    // add scroll_ for that reason.
    c->GetTransform().SetLocalPosition({0.0f, scroll_, 0.0f});
  }
  if (SceneObject* e = empty.Get()) e->SetActive(cards_.empty());
}

bool UIGallery::InView(size_t index) const {
  const int row = static_cast<int>(index) / std::max(columns, 1);
  const float y = firstRowY - row * (cardSize.y + spacing) + scroll_;
  // Allows one card height beyond each edge so reading starts a little early. With the defaults y
  // may run from -1180 to 1000: at scroll 0 the fourth row (-880) is in and the fifth (-1360)
  // enters at scroll 180.
  return y <= firstRowY + cardSize.y && y >= firstRowY - viewHeight - cardSize.y;
}

void UIGallery::OnFrame() {
  int loads = 0;
  for (size_t i = 0; i < cards_.size() && loads < kLoadsPerFrame;) {
    if (cards_[i].loaded || !InView(i)) {
      ++i;
      continue;
    }
    // Counted before the read, so failed reads use up the frame's budget too.
    ++loads;
    if (Load(i)) ++i;  // else the next card has moved into this place
  }
}

bool UIGallery::Load(size_t index) {
  std::vector<Rgba32> pixels;
  std::string why;
  if (!Gallery::Read(pictures_[index], pixels, why)) {
    GetScene().GetLog().Info("gallery: skipped " + pictures_[index].filename().string() + ": " +
                             why);
    // Destroy the object before erasing its entry, which holds the Ref used to find it.
    if (Image* card = cards_[index].card.Get()) GetScene().DestroyNow(&card->Owner());
    cards_.erase(cards_.begin() + static_cast<ptrdiff_t>(index));
    pictures_.erase(pictures_.begin() + static_cast<ptrdiff_t>(index));
    // Fewer cards can lower MaxScroll, so the present scroll is clamped again; the same call
    // closes the gap and shows `empty` if this was the last card.
    SetScroll(scroll_);
    return false;
  }
  // Set even if the card has no picture Image to fill, or OnFrame would read the file again each
  // frame.
  cards_[index].loaded = true;
  Image* card = cards_[index].card.Get();
  if (Image* picture = card ? PictureOfCard(*card) : nullptr) {
    picture->SetSprite(
        SpriteOf(Gallery::Scale(pixels, Gallery::kPictureSize, kThumbnailSize), kThumbnailSize));
  }
  return true;
}

void UIGallery::OpenPicture(size_t index) {
  if (index >= pictures_.size()) return;
  std::vector<Rgba32> pixels;
  std::string why;
  // Reads the file again because the card keeps just the reduced copy. On failure the viewer stays
  // as it was and the card remains.
  if (!Gallery::Read(pictures_[index], pixels, why)) {
    GetScene().GetLog().Info("gallery: cannot open " + pictures_[index].filename().string() + ": " +
                             why);
    return;
  }
  if (Image* picture = viewerPicture.Get()) {
    picture->SetSprite(SpriteOf(pixels, Gallery::kPictureSize));
  }
  if (SceneObject* v = viewer.Get()) v->SetActive(true);
}

void UIGallery::CloseViewer() {
  if (Image* picture = viewerPicture.Get()) picture->SetSprite(nullptr);
  if (SceneObject* v = viewer.Get()) v->SetActive(false);
}

void UIGallery::CardClick(const Image* card) {
  // The null check matters: a null card would equal the Get() of an entry whose card is gone, and
  // open that painting.
  if (dragged_ || !card || ViewerOpen()) return;
  for (size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].card.Get() == card) OpenPicture(i);
  }
}

void UIGallery::OnPointerDown(const PointerEventData&) { dragged_ = false; }

void UIGallery::OnBeginDrag(const PointerEventData&) { dragged_ = true; }

void UIGallery::OnDrag(const PointerEventData& data) {
  if (ViewerOpen()) return;
  const RectTransform* c = content.Get();
  // With a content scale of 0.5, a 10 pixel drag scrolls by 20 units. A scale of zero or less
  // counts as 1, which avoids dividing by zero.
  const float unit = c ? c->GetTransform().LossyScale().y : 1.0f;
  // Screen pixels to the content's units: the finger's movement moves the cards with it.
  SetScroll(scroll_ + data.delta.y / (unit > 0.0f ? unit : 1.0f));
}

void UIGallery::OnEndDrag(const PointerEventData&) { dragged_ = false; }

}  // namespace dabble
