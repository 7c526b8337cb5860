#pragma once
// UIProgressBarText: a progress bar with a percentage label. Each write of the shown value sets
// the label to the nearest whole percent of the value shown (the product taken in single
// precision, ties to even: 0.125 reads 12%, 0.135 reads 14%).
#include "engine/core/ref.h"
#include "game/ui/ui_progress_bar.h"

namespace dabble {

class Label;

class UIProgressBarText : public UIProgressBar {
 public:
  // Settings.
  Ref<Label> progressInfo;

  void Reflect(Reflector& r) override;

  // The base write, then the label from the value shown.
  void SetPercent(float value) override;
};

}  // namespace dabble
