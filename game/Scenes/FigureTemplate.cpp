#include "Scenes/FigureTemplate.h"

#include "Gameplay/Player.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/SkeletonAnimation.h"

namespace Mirefold::Kavo2::Scenes {

// Interim: the bare rig until the holders are wired.
void FigureTemplate::Build(Engine::SceneObject& root, Gameplay::Character& character) {
    character.skeleton = &root.AddComponent<Engine::SkeletonAnimation>("Humanoid");
}

void FigureTemplate::BuildHero(Engine::SceneObject& root, Gameplay::Player& player) { Build(root, player); }

}  // namespace Mirefold::Kavo2::Scenes
