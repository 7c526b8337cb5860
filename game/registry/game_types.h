#pragma once
// The game content folder's own types for scene files: generators for the UI pictures
// ("ui.card", "ui.roundButton" with {"icon": "play"}, ...), the sounds ("sound.win" with
// {"variant": 0}, "sound.music" with {"track": 1}, ...) and the scene's backdrop (a vertical
// gradient texture and a quad to show it on). ContentSceneTypes() calls it.
#include "engine/scene/scene_types.h"

namespace dabble {

void RegisterGameContentTypes(SceneTypes& types);

}  // namespace dabble
