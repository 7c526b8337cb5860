#pragma once
// What the paint sandbox's scene file needs beyond the game: its SandboxProcess component and
// the generators of its meshes and textures.
//   meshes:   "sandbox.figureBody" {},
//             "sandbox.ellipsoid" {"radii": [x, y, z], "rings", "segments"},
//             "sandbox.tube" {"r0", "r1", "length", "segments"}
//   textures: "sandbox.bodyCanvas", "sandbox.stripes", "sandbox.heart", "sandbox.targetPicture",
//             each {"size": pixels}
namespace dabble {

struct SceneTypes;

void RegisterSandboxTypes(SceneTypes& types);

}  // namespace dabble
