#pragma once
// The sandbox figure's animation: an animator whose controller holds the three states the game
// asks for ("Pose" and "Idle" on layer 0, "Shot"), moving only the arms so that the painted body
// stays where the brush expects it.
namespace dabble {

class CharacterAnimation;
class SceneObject;

// Adds the animator and the character animation driver to the figure (its arms are the children
// named "LeftArm" and "RightArm").
CharacterAnimation& AddSandboxFigureAnimation(SceneObject& figure);

}  // namespace dabble
