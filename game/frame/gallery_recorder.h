#pragma once
// GalleryRecorder: keeps every finished painting. When a level ends (won or not) its
// character's canvas, as it stands then, becomes the gallery's newest picture. The gallery is the
// "gallery" folder beside the store; a store with no folder (in memory) keeps no pictures. A
// picture that cannot be written is logged as a warning and the game goes on. The picture is
// written off the frame (GalleryWriter): it counts as kept once its file is open, and a write
// that fails after that is said later (OnLost).
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace dabble {

class LevelMaster;
enum class LevelState;

class GalleryRecorder : public Component {
 public:
  // Raised with the file name of every picture kept.
  Event<std::string> OnKept;
  // Raised with the file name of a picture kept that could not be written after all.
  Event<std::string> OnLost;

  // Pictures written in this run, and the last one's file.
  int Written() const { return written_; }
  const std::filesystem::path& LastPicture() const { return last_; }

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void LevelLoaded(LevelMaster* level);
  void Keep(const LevelMaster& level);
  void Lost(const std::filesystem::path& file, const std::string& why);

  Ref<LevelMaster> watched_;
  int written_ = 0;
  std::filesystem::path last_;
};

}  // namespace dabble
