/*
 * Connects the data a level names to the character cache. Source and Settings gather the fields
 * into two values, and validation, the spawn and the prefetch all use them, so a character
 * prepared ahead can be matched when its own level asks for it. Creation spawns the character and
 * then passes its textures to the selectors; the first frame looks ahead to the next level, and
 * does so only if creation succeeded.
 */
#include "game/characters/level_character_spawner.h"

#include <memory>

#include "game/characters/character_from_model.h"
#include "game/characters/level_character_cache.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/validation_report.h"
#include "engine/scene/late_assets.h"
#include "game/frame/character.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_selector.h"
#include "game/painting/paint_tool.h"

namespace dabble {

namespace {

// Gives null for none, and also for a layer that was not decoded.
std::shared_ptr<Texture2D> Layer(const CharacterPaintAssets& paint, LevelPaintLayer layer) {
  switch (layer) {
    case LevelPaintLayer::pattern: return paint.pattern;
    case LevelPaintLayer::pattern2: return paint.pattern2;
    case LevelPaintLayer::stencil: return paint.stencil;
    case LevelPaintLayer::overlay: return paint.overlay;
    case LevelPaintLayer::stencil2: return paint.stencil2;
    case LevelPaintLayer::none: break;
  }
  return nullptr;
}

// Must pair each layer with the same texture as Layer does: Settings uses these bits to ask for
// the textures that OnCreate later hands out. The value none adds no bit.
unsigned LayerBit(LevelPaintLayer layer) {
  switch (layer) {
    case LevelPaintLayer::pattern: return kPatternLayer;
    case LevelPaintLayer::pattern2: return kPattern2Layer;
    case LevelPaintLayer::stencil: return kStencilLayer;
    case LevelPaintLayer::overlay: return kOverlayLayer;
    case LevelPaintLayer::stencil2: return kStencil2Layer;
    case LevelPaintLayer::none: break;
  }
  return 0;
}

// The spawner of the level that moving on from the current level loads.
const LevelCharacterSpawner* UpcomingSpawner(LevelManager& manager) {
  // The result is null when the index is negative, the level reference is empty or the level holds
  // no spawner.
  const int index = manager.UpcomingLevelIndex();
  const LevelMaster* next = index >= 0 ? manager.levels[static_cast<size_t>(index)].Get() : nullptr;
  return next ? next->Owner().GetComponentInChildren<LevelCharacterSpawner>(true) : nullptr;
}

}  // namespace

void LevelSelectorPaint::Reflect(Reflector& r) {
  r.Field("selector", selector, FieldFlags::Required);
  r.Field("stencil", stencil);
  r.Field("over", over);
  r.Field("patterns", patterns);
}

void LevelCharacterSpawner::Reflect(Reflector& r) {
  r.Field("model", model);
  r.Field("body", body);
  r.Field("head", head);
  r.Field("canvasColor", canvasColor);
  r.Field("pattern", pattern);
  r.Field("pattern2", pattern2);
  r.Field("stencil", stencil);
  r.Field("overlay", overlay);
  r.Field("stencil2", stencil2);
  r.Field("level", level, FieldFlags::Required);
  r.Field("canvasSize", canvasSize);
  r.Field("layer", layer);
  r.Field("selectors", selectors);
}

void LevelCharacterSpawner::Validate(ValidationReport& report) const {
  if (!model) {
    report.Error(*this, "model", "names no model");
  } else if (canvasSize <= 0) {
    report.Error(*this, "canvasSize", "must be positive");
  } else if (LateAssets::TreeReady(GetScene(), Owner())) {
    // Checked where its files are all here: natively and in the content tests (a browser
    // fetches the later levels' files after start-up).
    const std::string problem = CheckCharacterSource(Source(), Settings());
    if (!problem.empty()) report.Error(*this, "model", problem);
  }
  // The layer is used as a shift in a 32-bit mask when rays are cast at the body, so 31 is the
  // highest that fits.
  if (layer < 0 || layer > 31) report.Error(*this, "layer", "a layer is 0..31");
  for (size_t i = 0; i < selectors.size(); ++i) {
    const ControllerSelector* selector = selectors[i].selector.Get();
    // Extra patterns would be ignored at creation, so three patterns for two brushes are reported
    // here. Fewer patterns than brushes are allowed.
    if (selector && selectors[i].patterns.size() > selector->Paints().size()) {
      report.Error(*this, "selectors[" + std::to_string(i) + "].patterns",
                   "has more entries than the selector has brushes");
    }
  }
}

CharacterSource LevelCharacterSpawner::Source() const {
  // The values are matched to the fields of CharacterSource by position. The five images share one
  // type, so a swapped pair would still compile.
  return {model, body, head, canvasColor, pattern, pattern2, stencil, overlay, stencil2};
}

CharacterSettings LevelCharacterSpawner::Settings() const {
  CharacterSettings settings;
  settings.canvasSize = canvasSize;
  settings.layer = layer;
  // The default asks for all layers, so the mask has to start empty. A selector with stencil as
  // its stencil, no overlay, and pattern and pattern2 on its brushes gives 4 | 0 | 1 | 2 = 7;
  // overlay and stencil2 are then not decoded.
  settings.paintLayers = 0;
  for (const LevelSelectorPaint& binding : selectors) {
    settings.paintLayers |= LayerBit(binding.stencil) | LayerBit(binding.over);
    for (const LevelPaintLayer pattern : binding.patterns)
      settings.paintLayers |= LayerBit(pattern);
  }
  return settings;
}

void LevelCharacterSpawner::OnCreate() {
  LevelMaster* master = level.Get();
  const CharacterSource source = Source();
  // On a refused source the level keeps the character it already names, and spawned_ stays empty,
  // which also stops the look ahead in OnFirstFrame.
  if (!master || !CheckCharacterSource(source, Settings()).empty()) return;
  auto& cache = GetScene().Service<LevelCharacterCache>();
  Character& built = cache.Spawn(source, Owner(), Settings());
  spawned_ = &built;
  master->character = &built;
  if (selectors.empty()) return;
  // This refers to the cache's own record, which changes when another character is spawned. The
  // selectors take shares of the textures, so theirs outlast that change.
  const CharacterPaintAssets& paint = cache.Paint();
  for (const LevelSelectorPaint& binding : selectors) {
    ControllerSelector* selector = binding.selector.Get();
    if (!selector) continue;
    // Assigned even when the binding says none, which clears whatever the selector had before.
    selector->stencil = Layer(paint, binding.stencil);
    selector->over = Layer(paint, binding.over);
    // The brushes are shared assets: this copy gets its own, so the template keeps no texture.
    for (size_t i = 0; i < binding.patterns.size() && i < selector->paints.size(); ++i) {
      if (!selector->paints[i]) continue;
      auto brush = std::make_shared<PaintTool>(*selector->paints[i]);
      brush->pattern = Layer(paint, binding.patterns[i]);
      selector->paints[i] = std::move(brush);
    }
  }
}

void LevelCharacterSpawner::OnFirstFrame() {
  // Only the level the manager has just loaded looks ahead (not a copy made some other way).
  LevelManager* manager = LevelManager::Default();
  if (!spawned_ || !manager || manager->CurrentLevel() != level.Get()) return;
  const LevelCharacterSpawner* next = UpcomingSpawner(*manager);
  // Readiness is tested first because the check looks into the model and its images. The values
  // passed on are those the next spawner's own OnCreate will ask for, so its Spawn can find the
  // preparation pending.
  if (next && LateAssets::TreeReady(GetScene(), next->Owner()) &&
      CheckCharacterSource(next->Source(), next->Settings()).empty())
    GetScene().Service<LevelCharacterCache>().Prefetch(next->Source(), next->Settings());
}

}  // namespace dabble
