#pragma once
// What the engine adds to its one compiled copy of stb_image (stb_image_impl.cpp).
namespace dabble {

// Forgets the decoder's last failure reason. Some failures (broken compressed data) set none, so
// the reason read after a failed decode is that decode's own only if it was cleared before.
void ClearImageFailureReason();

}  // namespace dabble
