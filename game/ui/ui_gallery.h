#pragma once
// UIGallery: the player's gallery, opened from the start panel. It shows the finished paintings
// as cards in `columns` columns, newest first; a vertical drag anywhere on it scrolls them, a
// tap on a card (not ending a drag) opens that painting at full size in the viewer, and a tap on
// the viewer closes it. Card pictures are read from their files a few a frame as their cards
// come into view, at a quarter of their size; a missing or damaged file is skipped (logged) and
// its card removed, so the others close up. Closing frees every picture.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/ui/pointer_handlers.h"
#include "game/base/ui_element.h"

namespace dabble {

class Image;
class RectTransform;
class SceneObject;

class UIGallery : public UIElement,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
 public:
  static constexpr int kThumbnailSize = 128;
  static constexpr int kLoadsPerFrame = 3;

  // Settings.
  Ref<RectTransform> content;  // the cards' parent, moved by the scroll
  Ref<Image> cardTemplate;     // one card; its child "Picture" (an Image) shows the painting
  Ref<SceneObject> viewer;     // shown with one painting at full size
  Ref<Image> viewerPicture;
  Ref<SceneObject> empty;  // shown while there is no painting
  int columns = 2;
  Vec2 cardSize{440.0f, 440.0f};
  float spacing = 40.0f;
  float firstRowY = 560.0f;    // the first row's centre, in the content's frame
  float viewHeight = 1300.0f;  // how much of the content shows at once

  void Reflect(Reflector& r) override;

  // Shows the gallery with the pictures in the folder as they are now.
  void Open();
  void Close();
  void OpenPicture(size_t index);
  void CloseViewer();

  // The cards' pictures, newest first (skipped ones removed).
  const std::vector<std::filesystem::path>& Pictures() const { return pictures_; }
  size_t CardCount() const { return cards_.size(); }
  const Image* Card(size_t index) const;
  // Whether the card's picture has been read.
  bool CardLoaded(size_t index) const;
  bool ViewerOpen() const;
  float Scroll() const { return scroll_; }
  float MaxScroll() const;
  void SetScroll(float value);

  void OnPointerDown(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  struct CardEntry {
    Ref<Image> card;
    bool loaded = false;
  };

  void ClearCards();
  void Place();
  bool InView(size_t index) const;
  // Reads the card's picture; false (card and picture removed) for a missing or damaged file.
  bool Load(size_t index);
  void CardClick(const Image* card);

  std::vector<std::filesystem::path> pictures_;
  std::vector<CardEntry> cards_;
  float scroll_ = 0.0f;
  bool dragged_ = false;  // the press going on has become a drag
};

}  // namespace dabble
