#pragma once
// ScriptableInitializer: at creation, initialises its data assets in list order (each becomes
// its type's Default), gives the render device the tuning's multisampling, then sets up the
// publisher's kit once. It runs before every other
// component's creation handler (ExecutionOrder::Initializer).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/base/data_holder.h"

namespace dabble {

class ScriptableInitializer final : public Component {
 public:
  std::vector<std::shared_ptr<DataHolder>> _dataHolders;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;
  int ExecutionOrder() const override;

 protected:
  void OnCreate() override;
};

}  // namespace dabble
