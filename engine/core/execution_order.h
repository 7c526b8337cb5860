#pragma once
// Execution order of component types: within one phase, handlers run by this order (lower
// first), then by creation order. Scene-wide services run first so that their creation handlers
// have registered them before any other component reads them.
namespace dabble::ExecutionOrder {
inline constexpr int Initializer = -1000;  // start-up initialiser of data assets
inline constexpr int Singleton = -900;     // scene-wide singletons
inline constexpr int Service = -800;       // camera system and brain, money service, ...
inline constexpr int Default = 0;
inline constexpr int Late = 1000;
}  // namespace dabble::ExecutionOrder
