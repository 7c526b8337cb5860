#pragma once
// Why the image decoder's last call on this thread failed, once: the reason is cleared as it is
// read, so a failure that leaves none (broken compressed data) is not told another's.
namespace dabble {

// The reason, or null when the decoder left none.
const char* TakeImageFailureReason();

}  // namespace dabble
