#pragma once
// GalleryWriter: keeps the gallery's pictures off the frame. Scaling a canvas to a picture,
// encoding it as PNG and saving it take longer than a frame (about 20 ms on a desktop
// processor), and the win must not stall on them. The picture's file is named and opened at
// once, so a folder that cannot take it is known then; the rest runs on a worker. Reading the
// gallery (Gallery::Of) first finishes every picture handed over. The latest pictures written
// stay in memory too, so that showing them does not decode their files again.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/worker.h"
#include "engine/math/color.h"
#include "game/frame/gallery.h"

namespace dabble {

class GalleryWriter final : public SceneService {
 public:
  // Where the platform has no threads (the browser build without them) a picture is written at
  // once, as it is handed over (and a failed write refused there): left to the next reading, it
  // would be lost with a closed page.
  explicit GalleryWriter(Scene&) : writeAtOnce_(!Worker::kHasThreads) {}
  // Tests pick the worker (inline: it writes when Finish waits) and whether to write at once.
  GalleryWriter(Scene&, Worker::Mode mode, bool writeAtOnce = false)
      : writeAtOnce_(writeAtOnce), worker_(mode) {}
  // Finishes the writes still running (without calling back: the scene is going).
  ~GalleryWriter() override;

  // Makes `canvas` (`size` x `size`, bottom row first) the newest picture of `gallery`, after
  // finishing those handed over before (Finish). False,
  // with `error`, when its file cannot be opened; else `file` is the picture's path, and a
  // write that fails after all calls `failed` with the file and the reason, from Finish.
  using Failed = std::function<void(const std::filesystem::path&, const std::string&)>;
  bool Add(const Gallery& gallery, std::vector<Rgba32> canvas, int size,
           std::filesystem::path& file, std::string& error, Failed failed);
  // Waits until every picture handed over is written (or has failed and said so).
  void Finish();
  // The pixels of `file` as Gallery::Read gives them, when it is one of the latest kKept
  // pictures written (and finished) in this run; else null.
  const std::vector<Rgba32>* Picture(const std::filesystem::path& file) const;

  static constexpr size_t kKept = 8;

 private:
  struct Written {
    std::string error;  // of a failed write, else empty
    std::vector<Rgba32> picture;
  };
  struct Pending {
    std::filesystem::path file;
    Job<Written> job;
    Failed failed;
  };
  struct Kept {
    std::filesystem::path file;
    std::vector<Rgba32> picture;
  };
  // Keeps `picture` as the newest of the latest written.
  void Remember(const std::filesystem::path& file, std::vector<Rgba32> picture);

  bool writeAtOnce_ = false;
  Worker worker_;
  std::vector<Pending> pending_;  // after worker_: dropped before it stops
  std::vector<Kept> kept_;        // oldest first
};

}  // namespace dabble
