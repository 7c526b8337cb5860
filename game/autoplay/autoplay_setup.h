#pragma once
// Adds the tooling of a run to the scene, after the content is built: the play record when the
// run writes a report or is played by the bot, and the player bot for --autoplay (seeded by
// --seed, stopping after --autoplay-levels), after --monkey-frames of random input if asked.
#include "engine/core/scene.h"
#include "engine/platform/app_options.h"

namespace dabble {

void AddAutoplay(Scene& scene, const AppOptions& options);

}  // namespace dabble
