#pragma once

#include <string_view>

namespace Mirefold::Engine {
class SceneObject;
}

namespace Mirefold::Kavo2::Scenes {

/// The pooled enemy: a figure (`FigureTemplate`) with the `Enemy` behaviour, the mark that shows
/// it can be struck, the tutorial's arrow above it and the dust of a boss landing.
class EnemyTemplate {
public:
    static constexpr std::string_view Path = "Gameplay/Enemy";
    /// Height of the mark above the head bone, world units.
    static constexpr float MarkHeight = 0.55f;

    static void Register();
    static void Build(Engine::SceneObject& root);
};

}  // namespace Mirefold::Kavo2::Scenes
