/*
 * Turns each win into a gallery picture over several frames. The level's state change leads to
 * Keep, which draws or copies the picture and sets waiting_; OnFrame later calls Write, which
 * hands the pixels to the worker as pending_, and then Collect, which reports the outcome. Finish
 * pushes both stages through early, so a new win never overwrites a picture still on its way.
 */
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
  // The margin is taken from both sides, so 0.4 still leaves a fifth of the picture for the
  // character, while 0.5 would leave nothing.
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
  // A picture on its way is still written (there is no one left to tell).
  if (waiting_) Write();
  // Waits without Collect, so this last picture is not counted, logged or raised through OnKept.
  if (pending_.Valid()) pending_.Wait();
}

void GalleryRecorder::LevelLoaded(LevelMaster* level) {
  if (!level) return;
  watched_ = Ref<LevelMaster>(level);
  // The handler tests its own Ref rather than watched_, which the next level loaded replaces.
  const Ref<LevelMaster> watched(level);
  level->OnChangeState.Add(this, [this, watched](LevelState, LevelState next) {
    if (const LevelMaster* l = watched.Get(); l && next == LevelState::win) Keep(*l);
  });
}

bool GalleryRecorder::Picture(const LevelMaster& level) {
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
  target_ = CharacterPicture::Draw(*camera_, *character, v, Gallery::kPictureSize);
  if (target_) return true;
  const PaintCanvas* canvas = character->PaintCanvas();
  const Texture2D* texture = canvas ? canvas->Canvas().get() : nullptr;
  if (!texture) return false;
  // Scale takes the canvas as square by its width; a pixel count that does not match gives a
  // transparent picture. The copy is made now, so later changes to the canvas do not reach it.
  pixels_ = Gallery::Scale(texture->Pixels(), texture->Width(), Gallery::kPictureSize);
  return true;
}

void GalleryRecorder::Keep(const LevelMaster& level) {
  if (Gallery::Of(GetScene()).Folder().empty()) return;
  // Has to come before Picture, which overwrites the target_ and pixels_ an unread picture still
  // needs.
  Finish();  // one at a time, in order
  if (!Picture(level)) return;
  waiting_ = true;
  const int64_t now = GetScene().GetTime().frameCount;
  // A win on frame 100 is resolved from frame 102, read at 105 and collected at 130.
  resolveAt_ = now + kResolveFrames;
  readAt_ = now + kReadFrames;
  collectAt_ = now + kCollectFrames;
}

void GalleryRecorder::OnFrame() {
  const int64_t now = GetScene().GetTime().frameCount;
  if (waiting_ && target_ && now >= resolveAt_) target_->Resolve();
  if (waiting_ && now >= readAt_) Write();
  // Without threads the job runs as it is taken: at once, rather than at a later frame's cost.
  const bool noThreads = worker_.GetMode() == Worker::Mode::kInline;
  if (pending_.Valid() && (noThreads || now >= collectAt_)) Collect();
}

void GalleryRecorder::Write() {
  waiting_ = false;
  // Without a target, pixels_ already holds the scaled canvas and goes straight to the worker.
  if (target_) {
    const bool read = target_->Read(pixels_);
    target_.reset();
    if (!read) {
      GetScene().GetLog().Warn("gallery: cannot read the painting's picture back");
      pixels_.clear();
      return;
    }
  }
  // The job owns its gallery and pixels, so it shares neither with this component while it runs.
  pending_ =
      worker_.Run([gallery = Gallery::Of(GetScene()), pixels = std::move(pixels_)]() mutable {
        Outcome out;
        // Pictures lists the highest number first, so after a successful Add the front is the file
        // just written.
        if (gallery.Add(pixels, out.error)) out.file = gallery.Pictures().front();
        return out;
      });
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  pixels_.clear();
}

void GalleryRecorder::Finish() {
  if (waiting_) Write();
  if (pending_.Valid()) Collect();
}

void GalleryRecorder::Collect() {
  const Outcome done = pending_.Get();
  // An empty path is the mark of failure; the error text then holds the reason.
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
