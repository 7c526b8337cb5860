#pragma once
// ToolSoundAction: plays one random variant of a sound pack, not looped, each time the tool
// acts, at most once per pause. A missing or empty pack plays nothing (validation reports it).
#include <string>
#include <string_view>

#include "game/casting/tool_action.h"

namespace dabble {

class ToolSoundAction : public ToolAction {
 public:
  // Settings.
  std::string soundPackName = "Clean";

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  void OnAction() override;
};

// The content check of the sound parts of a tool: the pack named in `field` must exist in the
// registered sound holder and have a variant. Without a registered holder there is nothing to
// check against.
void CheckToolSoundPack(const Component& part, std::string_view field, std::string_view packName,
                        ValidationReport& report);

}  // namespace dabble
