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
  auto opened = std::make_shared<Gallery::Opened>(gallery.Open(error));
  if (!opened->file) return false;
  file = opened->file->Path();
  pending_.push_back({file, worker_.Run([opened, canvas = std::move(canvas), size] {
                        std::string why;
                        const std::vector<Rgba32> picture =
                            Gallery::Scale(canvas, size, Gallery::kPictureSize);
                        Gallery::Commit(*opened, picture, why);
                        return why;
                      }),
                      std::move(failed)});
  return true;
}

void GalleryWriter::Finish() {
  std::vector<Pending> done = std::move(pending_);
  pending_.clear();
  for (Pending& pending : done) {
    const std::string why = pending.job.Get();
    if (!why.empty() && pending.failed) pending.failed(pending.file, why);
  }
}

}  // namespace dabble
