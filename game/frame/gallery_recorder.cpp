#include "game/frame/gallery_recorder.h"

#include "engine/core/scene.h"
#include "engine/render/texture_2d.h"
#include "game/frame/character.h"
#include "game/frame/gallery.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/paint_canvas.h"

namespace dabble {

void GalleryRecorder::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &GalleryRecorder::LevelLoaded);
  }
}

void GalleryRecorder::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) levels->OnLevelLoaded.RemoveAll(this);
  if (LevelMaster* level = watched_.Get()) level->OnChangeState.RemoveAll(this);
}

void GalleryRecorder::LevelLoaded(LevelMaster* level) {
  if (!level) return;
  watched_ = Ref<LevelMaster>(level);
  const Ref<LevelMaster> watched(level);
  level->OnChangeState.Add(this, [this, watched](LevelState, LevelState next) {
    if (const LevelMaster* l = watched.Get(); l && next == LevelState::win) Keep(*l);
  });
}

void GalleryRecorder::Keep(const LevelMaster& level) {
  Gallery gallery = Gallery::Of(GetScene());
  const Character* character = level.Character();
  const PaintCanvas* canvas = character ? character->PaintCanvas() : nullptr;
  const Texture2D* texture = canvas ? canvas->Canvas().get() : nullptr;
  if (gallery.Folder().empty() || !texture) return;
  std::string error;
  const auto picture = Gallery::Scale(texture->Pixels(), texture->Width(), Gallery::kPictureSize);
  if (!gallery.Add(picture, error)) {
    GetScene().GetLog().Warn("gallery: cannot keep the painting: " + error);
    return;
  }
  ++written_;
  last_ = gallery.Pictures().front();
  GetScene().GetLog().Info("gallery: kept " + last_.filename().string());
  OnKept.Raise(last_.filename().string());
}

}  // namespace dabble
