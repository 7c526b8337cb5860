#pragma once
// The move-on of the start, win and fail panels: while the covering transition hides the view,
// the next level replaces the current one and the UI returns to its Start state.
#include <functional>

namespace dabble {

// The action itself: the level manager's NextLevel, then UI state Start.
void MoveOnToNextLevel();
// Runs the move-on behind the UI manager's transition; `done` runs right after it, while the
// view is still covered. False (and nothing runs) without a transition.
bool ExecuteMoveOn(std::function<void()> done = nullptr);

}  // namespace dabble
