/*
 * Builds one "Autoplay" object whose components follow from the options; a run with only a report
 * file gets the recorder alone, and a run with neither option gets no object.
 */
#include "game/autoplay/autoplay_setup.h"

#include "engine/core/scene_object.h"
#include "game/autoplay/monkey_finger.h"
#include "game/autoplay/play_record.h"
#include "game/autoplay/player_bot.h"

namespace dabble {

void AddAutoplay(Scene& scene, const AppOptions& options) {
  if (!options.autoplay && options.reportFile.empty()) return;
  SceneObject& root = scene.CreateObject("Autoplay");
  root.AddComponent<PlayRecord>();
  if (!options.autoplay) return;
  PlayerBot& bot = root.AddComponent<PlayerBot>();
  bot.seed = options.seed.value_or(0);
  bot.levels = static_cast<int>(options.autoplayLevels.value_or(0));
  if (options.monkeyFrames > 0) {
    // The bot starts once the monkey's frames are over.
    bot.SetEnabled(false);
    MonkeyFinger& monkey = root.AddComponent<MonkeyFinger>();
    monkey.seed = bot.seed;
    monkey.frames = options.monkeyFrames;
    // The monkey needs this reference because it is what enables the bot again when it finishes.
    monkey.bot = bot;
  }
}

}  // namespace dabble
