/*
 * Start-up step that makes the data assets reachable through their Default before other
 * components' creation handlers ask for them. An unset entry is a validation error but does not
 * stop the rest from being initialised.
 */
#include "game/frame/scriptable_initializer.h"

#include <string>

#include "engine/core/execution_order.h"
#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/platform/publisher_kit.h"
#include "engine/render/render_device.h"
#include "game/base/game_data.h"

namespace dabble {

void ScriptableInitializer::Reflect(Reflector& r) { r.Field("_dataHolders", _dataHolders); }

void ScriptableInitializer::Validate(ValidationReport& report) const {
  for (size_t i = 0; i < _dataHolders.size(); ++i) {
    if (!_dataHolders[i]) {
      report.Error(*this, "_dataHolders[" + std::to_string(i) + "]", "is not set");
    }
  }
}

int ScriptableInitializer::ExecutionOrder() const { return ExecutionOrder::Initializer; }

void ScriptableInitializer::OnCreate() {
  // An empty entry is reported by the validation pass; here it is passed over.
  for (const auto& holder : _dataHolders) {
    if (holder) holder->Init();
  }
  // Read only after the loop, since Init is what makes a holder its type's Default; without game
  // data, multisampling is not set here.
  if (const GameData* data = GameData::Default()) {
    GetScene().Service<RenderDevice>().SetMultisampling(data->antialiasSamples);
  }
  GetScene().Service<PublisherKit>().Setup();
}

}  // namespace dabble
