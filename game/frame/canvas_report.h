#pragma once
// The run report's "canvases" section: for every character's paint canvas in the scene, when
// the report is written,
//   {"object": <path of the canvas's object>, "size": <canvasSize>,
//    "checksum": "<FNV-1a 64 of the canvas texture's RGBA bytes, 16 hex digits>",
//    "active": <between Init and Clear>,
//    "changedSinceInit": <pixels of the texture that differ from the copy taken at the last
//                         Init, or null while the canvas is not active (Clear drops that copy)>}
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/scene.h"
#include "engine/math/color.h"

namespace dabble {

class PaintCanvas;

uint64_t CanvasChecksum(std::span<const Rgba32> pixels);
void AppendCanvasJson(std::string& out, const PaintCanvas& paintCanvas);
// Registers the section with the scene's RunReport.
void RegisterCanvasReport(Scene& scene);

}  // namespace dabble
