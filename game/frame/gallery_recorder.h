#pragma once
// GalleryRecorder: keeps every finished painting. When a level is won its character, as it
// stands then, becomes the gallery's newest picture: drawn alone in 3D (CharacterPicture) facing
// the player as `view` (the win view) does, on `background`. A render device that draws nothing
// (the null device, headless logic runs) has no picture to give: there the picture is the
// character's canvas texture itself, as it stood at the win. The gallery is the "gallery" folder
// beside the store; a store with no folder (in memory) keeps no pictures.
// So that no frame waits for the device, the win's frame only draws the picture; it is resolved
// kResolveFrames later and read back at kReadFrames (the device has finished each by then), encoded
// and written on a worker thread, and taken kCollectFrames frames after the win (where there are no
// threads, all of it at the read): the frames are fixed, so a run's report is the same for the same
// seed. A picture on its way when the recorder goes is still written; one that cannot be written is
// logged as a warning and the game goes on.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/job.h"
#include "engine/core/ref.h"
#include "engine/core/worker.h"
#include "engine/math/color.h"
#include "engine/render/render_target.h"

namespace dabble {

class Camera;
class LevelMaster;
class VirtualCamera;
enum class LevelState;

class GalleryRecorder : public Component {
 public:
  // Settings.
  Ref<VirtualCamera> view;  // its rotation and field of view; none: looking along +Z, 60 degrees
  RgbaF background{0.749f, 0.890f, 0.969f, 1.0f};
  float margin = 0.06f;  // share of the picture's side kept clear around the character

  // Frames from a win's to the one that resolves its picture, to the one that reads it back,
  // and to the one that takes it written.
  static constexpr int kResolveFrames = 2;
  static constexpr int kReadFrames = 5;
  static constexpr int kCollectFrames = 30;

  // Raised with the file name of every picture kept.
  Event<std::string> OnKept;

  // Pictures written in this run, and the last one's file.
  int Written() const { return written_; }
  const std::filesystem::path& LastPicture() const { return last_; }

  void Reflect(Reflector& r) override;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  struct Outcome {
    std::filesystem::path file;  // empty when it failed
    std::string error;
  };
  void LevelLoaded(LevelMaster* level);
  void Keep(const LevelMaster& level);
  // Draws the character into target_, or takes its canvas into pixels_; false for neither.
  bool Picture(const LevelMaster& level);
  // Reads the drawn picture (if any) and hands the pixels to the worker.
  void Write();
  void Collect();
  // Finishes whatever picture is on its way, now.
  void Finish();

  Ref<LevelMaster> watched_;
  Ref<Camera> camera_;  // the pictures' own, made at the first
  // The picture on its way: drawn (target_) or taken (pixels_) until read, then written.
  std::unique_ptr<RenderTarget> target_;
  std::vector<Rgba32> pixels_;
  bool waiting_ = false;  // for its read
  Worker worker_;
  Job<Outcome> pending_;
  int64_t resolveAt_ = 0;  // the frame that resolves it
  int64_t readAt_ = 0;     // the frame that reads it
  int64_t collectAt_ = 0;  // the frame that takes it written
  int written_ = 0;
  std::filesystem::path last_;
};

}  // namespace dabble
