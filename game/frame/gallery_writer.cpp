/*
 * Hands each new gallery picture to a worker and collects the result later, on the thread that
 * calls Finish. Add opens the file and queues a job in pending_; the job works only on what it
 * captured, and Finish moves its result into kept_, which Picture searches. Because the job never
 * reaches the writer's own members, pending_ and kept_ need no lock.
 */
#include "game/frame/gallery_writer.h"

#include <memory>
#include <utility>

#include "engine/platform/output_file.h"

namespace dabble {

GalleryWriter::~GalleryWriter() {
  for (Pending& pending : pending_) pending.job.Wait();
}

bool GalleryWriter::Add(const Gallery& gallery, std::vector<Rgba32> canvas, int size,
                        std::filesystem::path& file, std::string& error, Failed failed) {
  Finish();  // the picture before it is in the folder, so that this one is numbered after it
  // Shared with the job, so the open file outlives this call.
  auto opened = std::make_shared<Gallery::Opened>(gallery.Open(error));
  if (!opened->file) return false;
  file = opened->file->Path();
  pending_.push_back({file, worker_.Run([opened, canvas = std::move(canvas), size] {
                        Written written;
                        written.picture = Gallery::Scale(canvas, size, Gallery::kPictureSize);
                        Gallery::Commit(*opened, written.picture, written.error);
                        return written;
                      }),
                      std::move(failed)});
  if (writeAtOnce_) {
    // A write that fails now is refused like a file that cannot be opened.
    Pending pending = std::move(pending_.back());
    pending_.pop_back();
    Written written = pending.job.Get();
    if (!written.error.empty()) {
      error = std::move(written.error);
      return false;
    }
    Remember(file, std::move(written.picture));
  }
  return true;
}

void GalleryWriter::Finish() {
  // Taken out first, so that a failed callback which calls back into Add or Finish does not change
  // the list being walked.
  std::vector<Pending> done = std::move(pending_);
  pending_.clear();
  for (Pending& pending : done) {
    Written written = pending.job.Get();
    if (!written.error.empty()) {
      std::erase_if(kept_, [&pending](const Kept& k) { return k.file == pending.file; });
      if (pending.failed) pending.failed(pending.file, written.error);
      continue;
    }
    Remember(pending.file, std::move(written.picture));
  }
}

void GalleryWriter::Remember(const std::filesystem::path& file, std::vector<Rgba32> picture) {
  std::erase_if(kept_, [&file](const Kept& k) { return k.file == file; });
  kept_.push_back({file, std::move(picture)});
  // The front is the oldest: a ninth picture pushes it out.
  if (kept_.size() > kKept) kept_.erase(kept_.begin());
}

const std::vector<Rgba32>* GalleryWriter::Picture(const std::filesystem::path& file) const {
  for (const Kept& k : kept_) {
    // The pointer holds only until kept_ next changes, which Add and Finish can both cause.
    if (k.file == file) return &k.picture;
  }
  return nullptr;
}

}  // namespace dabble
