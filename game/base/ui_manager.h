#pragma once
// UIManager: the scene-wide UI service (UIManager::Default()). It holds the five panels by UI
// state, the current state, the covering transition and the touch surface.
//
// First frame: every panel takes its authored visibility without a fade, in the order start,
// select, process, win, fail; the state becomes that of the last panel not hidden on start
// (Start if none), without OnStateChanged.
//
// SetCurentState(N): raises OnStateChanged(old, N) (also when they are equal), fades the old
// panel out when the state changes, fades N's panel in (nothing if it is already shown), and
// stores N.
#include <map>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/base/singleton.h"
#include "game/base/ui_state.h"

namespace dabble {

class UIDrag;
class UIPanel;
class UITransition;

// "Start", "Select", ... for reports.
std::string_view UIStateName(UIState state);

class UIManager : public Singleton<UIManager> {
 public:
  // Settings.
  Ref<UIPanel> start;
  Ref<UIPanel> select;
  Ref<UIPanel> process;
  Ref<UIPanel> win;
  Ref<UIPanel> fail;
  Ref<UITransition> transition;
  Ref<UIDrag> input;

  // (old, new), on every state assignment, before the panels change.
  Event<UIState, UIState> OnStateChanged;

  void Reflect(Reflector& r) override;

  UITransition* Transition() const { return transition.Get(); }
  UIDrag* Input() const { return input.Get(); }
  // The panel of the current state.
  UIPanel* Current() const { return PanelOf(state); }
  UIPanel* PanelOf(UIState s) const;

  UIState CurentState() const { return state; }
  void SetCurentState(UIState next);

 protected:
  void OnAwake() override;
  void OnFirstFrame() override;

 private:
  void WriteReport(std::string& out) const;

  std::map<UIState, Ref<UIPanel>> panels;
  UIState state = UIState::Start;
};

}  // namespace dabble
