/*
 * Keeps the current UI state and shows the panel that belongs to it. On waking, the panel fields
 * are copied into a map by state, which lookups, state changes and the report then go through. The
 * first frame settles the visible panels and the state from the panels' own settings. After that,
 * SetCurentState tells the listeners, ends leftover fade-outs, swaps the panels and stores the
 * state.
 */
#include "game/base/ui_manager.h"

#include <utility>

#include "engine/core/assert.h"
#include "engine/core/reflect.h"
#include "engine/platform/run_report.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_transition.h"

namespace dabble {

std::string_view UIStateName(UIState state) {
  switch (state) {
    case UIState::Start: return "Start";
    case UIState::Select: return "Select";
    case UIState::Process: return "Process";
    case UIState::Win: return "Win";
    case UIState::Fail: return "Fail";
  }
  return "Start";
}

void UIManager::Reflect(Reflector& r) {
  r.Field("start", start, FieldFlags::Required);
  r.Field("select", select, FieldFlags::Required);
  r.Field("process", process, FieldFlags::Required);
  r.Field("win", win, FieldFlags::Required);
  r.Field("fail", fail, FieldFlags::Required);
  r.Field("transition", transition, FieldFlags::Required);
  r.Field("input", input, FieldFlags::Required);
}

void UIManager::OnAwake() {
  Singleton<UIManager>::OnAwake();
  if (!IsOrigin()) return;
  // The map sorts by the enum's value, so walks over it meet Win before Fail whatever the order
  // here.
  panels = {{UIState::Start, start},
            {UIState::Select, select},
            {UIState::Process, process},
            {UIState::Fail, fail},
            {UIState::Win, win}};
}

UIPanel* UIManager::PanelOf(UIState s) const {
  const auto it = panels.find(s);
  return it == panels.end() ? nullptr : it->second.Get();
}

void UIManager::OnFirstFrame() {
  const std::pair<UIState, UIPanel*> order[] = {{UIState::Start, start.Get()},
                                                {UIState::Select, select.Get()},
                                                {UIState::Process, process.Get()},
                                                {UIState::Win, win.Get()},
                                                {UIState::Fail, fail.Get()}};
  // If start and process are both not hidden on start, both are shown and the state ends as
  // Process.
  for (const auto& [panelState, panel] : order) {
    DABBLE_ASSERT(panel, "UIManager needs all five panels");
    if (!panel) continue;
    if (panel->HideOnStart()) {
      panel->Hide(false);
    } else {
      state = panelState;
      panel->Show(false);
    }
  }
  GetScene().Service<RunReport>().AddSection("ui", *this,
                                             [this](std::string& out) { WriteReport(out); });
}

void UIManager::SetCurentState(UIState next) {
  const UIState old = state;
  // Raised before the state is stored: a listener that reads CurentState here still gets the old
  // one.
  OnStateChanged.Raise(old, next);
  UIPanel* entering = PanelOf(next);
  DABBLE_ASSERT(entering, "no panel for the new UI state");
  // A panel already fading out (a button hid it before the state moved on) goes now rather than
  // fading again from full, so that two panels' buttons never share the screen.
  for (const auto& [panelState, panel] : panels) {
    if (panel && panel.Get() != entering) panel->FinishHiding();
  }
  // For an unchanged state the Hide must be skipped: it would leave the canvas enabled during its
  // fade, Show would then return at once, and the panel would end up hidden.
  if (state != next) {
    UIPanel* leaving = PanelOf(old);
    DABBLE_ASSERT(leaving, "no panel for the UI state being left");
    if (leaving) leaving->Hide(true);
  }
  if (entering) entering->Show(true);
  state = next;
}

void UIManager::WriteReport(std::string& out) const {
  out += "{\"state\":";
  AppendJsonString(out, UIStateName(state));
  out += ",\"shown\":[";
  bool first = true;
  for (const auto& [panelState, panel] : panels) {
    // A panel fading out still counts, so shortly after a move from Process to Win the report can
    // read {"state":"Win","shown":["Process","Win"]}.
    if (!panel || !panel->IsShown()) continue;
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, UIStateName(panelState));
  }
  out += "]}";
}

}  // namespace dabble
