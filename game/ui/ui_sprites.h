#pragma once
// The game's UI pictures, drawn from signed distances at reference size (1080 x 1920 screen
// pixels, one texture pixel per reference pixel) with smooth edges, gentle gradients and soft
// shadows, never hard black outlines. Text is not part of these pictures: labels in DejaVu
// Sans Bold go on top through engine/ui.
#include <memory>

#include "engine/math/color.h"
#include "engine/render/sprite.h"

namespace dabble {

enum class ButtonIcon { Play, Next, Restart, Finish };

// A white card with 24 px corners and its shadow (black 0.15, 12 px blur, 6 px down); the
// texture has room for the shadow around the card, and the sprite's pivot is the card's centre.
std::shared_ptr<Sprite> MakeCardSprite(int width, int height);
// A round button of `diameter` px: the primary coral for Play and Next, the secondary blue for
// Restart and Finish, a white icon, a soft shadow.
std::shared_ptr<Sprite> MakeRoundButtonSprite(ButtonIcon icon, int diameter = 140);
// A round brush swatch in `colour` (always drawn opaque), with a white rim and, when
// `patternPreview`, a few soft stripes of the brush's pattern.
std::shared_ptr<Sprite> MakeBrushSwatchSprite(Rgba32 colour, bool patternPreview,
                                              int diameter = 150);
// The pointing hand, about `height` px tall, its fingertip at the sprite's pivot.
std::shared_ptr<Sprite> MakeHandCursorSprite(int height = 180);
std::shared_ptr<Sprite> MakeCoinSprite(int diameter = 96);
// The fail stamp's tilted red rubber frame; the "Try again" label is drawn in it.
std::shared_ptr<Sprite> MakeFailStampSprite(int width = 640, int height = 260);
// The progress bar's track and its fill (stretched to the progress), and the bubble above it.
std::shared_ptr<Sprite> MakeProgressTrackSprite(int width = 760, int height = 56);
std::shared_ptr<Sprite> MakeProgressFillSprite(int width = 760, int height = 56);
std::shared_ptr<Sprite> MakeProgressBubbleSprite(int width = 180, int height = 120);
// The pop-up pictures shown when a drawing step ends.
std::shared_ptr<Sprite> MakeStarSprite(int size = 260);
std::shared_ptr<Sprite> MakeHeartSprite(int size = 260);
// A sunburst badge for "Nice!" (the word is a label over it).
std::shared_ptr<Sprite> MakeNiceBadgeSprite(int size = 320);
// The hint's pulse ring (scaled and faded by its tween).
std::shared_ptr<Sprite> MakeHintRingSprite(int size = 220);

}  // namespace dabble
