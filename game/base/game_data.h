#pragma once
// GameData: the tuning asset read all over the game. The field values below are those of a
// fresh asset; content authors the real ones.
#include <cstdint>
#include <memory>

#include "engine/math/color.h"
#include "game/base/data_holder.h"

namespace dabble {

class GameData final : public DataHolder {
 public:
  uint64_t startMoney = 0;      // coins granted when the balance starts at zero
  float inputScale = 2.25f;     // drag (fractions of the screen) to cast-point movement
  float toolMoveSpeed = 5;      // world units per second
  float toolLerpSpeed = 1;      // rate per second of interpolating tool moves
  float toolRotateSpeed = 180;  // degrees per second
  bool enableTutorial = true;
  bool enableCursor = false;
  float cursorAnimDurationScale = 1;  // the click animation lasts 0.5 x this, seconds
  bool enableLazyCursor = false;
  bool lazyCursorUseLerp = true;
  float lazyCursorSpeed = 5;
  float cursorToolSpeed = 15;
  RgbaF UIColor{0, 0, 0, 0};
  RgbaF UITitleColor{0, 0, 0, 0};
  // Smooth edges. Samples per pixel of the frame (0: no multisampling), applied at start-up;
  // and whether character canvases are sampled through a mip chain, regenerated with each
  // upload. Both cost the most on a software renderer (llvmpipe): see README "Testing and
  // measuring".
  int antialiasSamples = 4;
  bool canvasMipmaps = true;

  // The registered asset, or nullptr before Init.
  static GameData* Default() { return _default.get(); }
  static void ResetDefault() { _default.reset(); }

  // Registers this asset as Default. The asset must be held by a std::shared_ptr.
  void Init() override;

 private:
  static inline std::shared_ptr<GameData> _default;
};

}  // namespace dabble
