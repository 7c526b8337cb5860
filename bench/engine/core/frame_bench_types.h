#pragma once
// The objects of the frame benchmark. Their bodies live in frame_bench_types.cpp, out of the
// loops' sight, so the compiler cannot turn the plain loops' virtual calls into direct ones.
#include <memory>

#include "engine/core/component.h"

namespace dabble::bench {

// A public virtual beside OnFrame, so the plain loop makes the same kind of call.
class Callable : public Component {
 public:
  virtual void Call();
};

// A component whose OnFrame does nothing.
class EmptyFrame : public Callable {
 protected:
  void OnFrame() override;
};

// The smallest object with a virtual call, for the packed baseline.
struct Packed {
  virtual ~Packed() = default;
  virtual void Call();
};

std::unique_ptr<Packed> MakePacked();

}  // namespace dabble::bench
