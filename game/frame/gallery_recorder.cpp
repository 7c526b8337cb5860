#include "game/frame/gallery_recorder.h"

#include "engine/core/scene.h"
#include "engine/render/texture_2d.h"
#include "game/frame/character.h"
#include "game/frame/gallery.h"
#include "game/frame/gallery_writer.h"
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
  std::filesystem::path file;
  const std::span<const Rgba32> pixels = texture->Pixels();
  const Ref<GalleryRecorder> self(*this);
  const bool opened = GetScene().Service<GalleryWriter>().Add(
      gallery, {pixels.begin(), pixels.end()}, texture->Width(), file, error,
      [self](const std::filesystem::path& lost, const std::string& why) {
        if (GalleryRecorder* recorder = self.Get()) recorder->Lost(lost, why);
      });
  if (!opened) {
    GetScene().GetLog().Warn("gallery: cannot keep the painting: " + error);
    return;
  }
  ++written_;
  last_ = file;
  GetScene().GetLog().Info("gallery: kept " + last_.filename().string());
  OnKept.Raise(last_.filename().string());
}

void GalleryRecorder::Lost(const std::filesystem::path& file, const std::string& why) {
  --written_;
  GetScene().GetLog().Warn("gallery: cannot keep the painting: " + why);
  OnLost.Raise(file.filename().string());
}

}  // namespace dabble
