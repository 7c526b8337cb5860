/*
 * Writes the state of the characters' paint canvases as JSON into the run report.
 * RegisterCanvasReport adds a callback that walks the scene's root objects when the report is
 * written, and AppendCanvasJson emits one object per canvas, with a checksum of its texture and a
 * count of changed pixels.
 */
#include "game/frame/canvas_report.h"

#include <cstdio>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/platform/run_report.h"
#include "game/frame/character.h"
#include "game/painting/canvas_pixels.h"
#include "game/painting/paint_canvas.h"

namespace dabble {

uint64_t CanvasChecksum(std::span<const Rgba32> pixels) {
  // FNV-1a: XOR first, then multiply. An empty span returns this start value. The channels are fed
  // in the fixed order r, g, b, a, and another order would give other checksums for the same
  // picture.
  uint64_t hash = 14695981039346656037ull;
  for (const Rgba32& p : pixels) {
    for (const uint8_t byte : {p.r, p.g, p.b, p.a}) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

void AppendCanvasJson(std::string& out, const PaintCanvas& paintCanvas) {
  out += "{\"object\":";
  AppendJsonString(out, paintCanvas.Owner().Path());
  out += ",\"size\":";
  AppendJsonNumber(out, paintCanvas.canvasSize);
  out += ",\"checksum\":";
  const auto& texture = paintCanvas.Canvas();
  if (texture) {
    // Sixteen digits and the terminator. As text the value keeps all 64 bits even in readers that
    // hold JSON numbers as doubles.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(CanvasChecksum(texture->Pixels())));
    AppendJsonString(out, hex);
  } else {
    out += "null";
  }
  const CanvasPixels& pixelStore = paintCanvas.Pixels();
  const auto backup = pixelStore.Backup();
  // Clear drops the backup, so an empty one means the canvas is not active.
  const bool active = texture && pixelStore.Pixels().size() == backup.size() && !backup.empty();
  out += ",\"active\":";
  out += active ? "true" : "false";
  out += ",\"changedSinceInit\":";
  // The loop indexes both spans with one counter, so a texture of another size yields null.
  if (active && texture->Pixels().size() == backup.size()) {
    const auto pixels = texture->Pixels();
    double changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const Rgba32 a = pixels[i], b = backup[i];
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++changed;
    }
    AppendJsonNumber(out, changed);
  } else {
    out += "null";
  }
  out += '}';
}

void RegisterCanvasReport(Scene& scene) {
  // The callback holds the scene by reference, so the scene must still exist when the report is
  // written.
  scene.Service<RunReport>().AddSection("canvases", [&scene](std::string& out) {
    out += '[';
    bool first = true;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
      for (const Character* character : scene.Root(i).GetComponentsInChildren<Character>(true)) {
        const PaintCanvas* paintCanvas = character->PaintCanvas();
        if (!paintCanvas) continue;
        if (!first) out += ',';
        // Changed after the null check, so a character without a canvas leaves no stray comma.
        first = false;
        AppendCanvasJson(out, *paintCanvas);
      }
    }
    out += ']';
  });
}

}  // namespace dabble
