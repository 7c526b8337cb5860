#include "game/frame/gallery_recorder.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"
#include "engine/rig/virtual_camera.h"
#include "game/frame/character.h"
#include "game/frame/character_picture.h"
#include "game/frame/gallery.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/paint_canvas.h"

namespace dabble {

void GalleryRecorder::Reflect(Reflector& r) {
  r.Field("view", view);
  r.Field("background", background);
  r.Field("margin", margin, FieldRange{0.0f, 0.4f});
}

void GalleryRecorder::OnCreate() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelLoaded.Add(this, &GalleryRecorder::LevelLoaded);
  }
}

void GalleryRecorder::OnDestroyed() {
  if (LevelManager* levels = LevelManager::Default()) levels->OnLevelLoaded.RemoveAll(this);
  if (LevelMaster* level = watched_.Get()) level->OnChangeState.RemoveAll(this);
  if (pending_.Valid()) pending_.Wait();  // a picture on its way is still written
}

void GalleryRecorder::LevelLoaded(LevelMaster* level) {
  if (!level) return;
  watched_ = Ref<LevelMaster>(level);
  const Ref<LevelMaster> watched(level);
  level->OnChangeState.Add(this, [this, watched](LevelState, LevelState next) {
    if (const LevelMaster* l = watched.Get(); l && next == LevelState::win) Keep(*l);
  });
}

bool GalleryRecorder::Picture(const LevelMaster& level, std::vector<Rgba32>& pixels) {
  const Character* character = level.Character();
  if (!character) return false;
  if (!camera_.Get()) {
    SceneObject& o = GetScene().CreateObject("Picture Camera", &Owner());
    camera_ = Ref<Camera>(&o.AddComponent<Camera>());
    camera_->SetEnabled(false);  // the screen never draws with it
  }
  CharacterPicture::View v;
  if (const VirtualCamera* from = view.Get()) {
    v.rotation = from->GetTransform().Rotation();
    v.fieldOfView = from->fieldOfView;
  }
  v.background = background;
  v.margin = margin;
  if (CharacterPicture::Render(*camera_, *character, v, Gallery::kPictureSize, pixels)) {
    return true;
  }
  const PaintCanvas* canvas = character->PaintCanvas();
  const Texture2D* texture = canvas ? canvas->Canvas().get() : nullptr;
  if (!texture) return false;
  pixels = Gallery::Scale(texture->Pixels(), texture->Width(), Gallery::kPictureSize);
  return true;
}

void GalleryRecorder::Keep(const LevelMaster& level) {
  Gallery gallery = Gallery::Of(GetScene());
  std::vector<Rgba32> pixels;
  if (gallery.Folder().empty() || !Picture(level, pixels)) return;
  if (pending_.Valid()) Collect();  // one at a time, in order
  pending_ = worker_.Run([gallery, pixels = std::move(pixels)]() mutable {
    Outcome out;
    if (gallery.Add(pixels, out.error)) out.file = gallery.Pictures().front();
    return out;
  });
  collectAt_ = GetScene().GetTime().frameCount + kCollectFrames;
  if (worker_.GetMode() == Worker::Mode::kInline) Collect();
}

void GalleryRecorder::OnFrame() {
  if (pending_.Valid() && GetScene().GetTime().frameCount >= collectAt_) Collect();
}

void GalleryRecorder::Collect() {
  const Outcome done = pending_.Get();
  if (done.file.empty()) {
    GetScene().GetLog().Warn("gallery: cannot keep the painting: " + done.error);
    return;
  }
  ++written_;
  last_ = done.file;
  GetScene().GetLog().Info("gallery: kept " + last_.filename().string());
  OnKept.Raise(last_.filename().string());
}

}  // namespace dabble
