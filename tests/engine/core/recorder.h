/*
 * Provides a component that turns the handlers it receives into "tag.event" entries in a journal
 * owned by the test, so that order can be compared as plain text. After an entry is written, an
 * optional callback lets a test change the scene from inside that handler.
 */
#pragma once
// A component that writes every handler it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace dabble::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  std::string tag;
  Journal* journal = nullptr;
  int order = ExecutionOrder::Default;
  std::function<void(Recorder&, const std::string&)> onEvent;  // runs after each entry

  int ExecutionOrder() const override { return order; }

 protected:
  void Note(const char* what) {
    // Handlers that run before a journal is set leave no trace and do not reach the callback.
    if (!journal) return;
    // The entry is written before the callback, so whatever the callback triggers appears after
    // it.
    journal->push_back(tag + "." + what);
    if (onEvent) onEvent(*this, what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnabled() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisabled() override { Note("disable"); }
  void OnDestroyed() override { Note("destroy"); }
};

inline Recorder& AddRecorder(SceneObject& object, const std::string& tag, Journal& journal,
                             int order = ExecutionOrder::Default) {
  // On an active object outside a creation batch, creation runs inside this call, before the
  // fields below are set.
  Recorder& r = object.AddComponent<Recorder>();
  r.tag = tag;
  r.journal = &journal;
  r.order = order;
  return r;
}

}  // namespace dabble::test
