#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Handle.h"
#include "engine/Render/Sprite.h"
#include "engine/Scene/RendererComponent.h"
#include "engine/Skeleton/SkeletonDrawList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Mirefold::Engine {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The hero's read on a busy street: a thin edge of the hero's accent colour around its black
/// silhouette and around the weapon and hat it holds. Every figure is a black silhouette; only the
/// hero has the edge, so that it stays whole against an enemy it meets and against the portal.
/// Drawn as the figure's shapes shifted `width` every way in `color`, just under the figure (its
/// own sorting order goes under the figure's, above the enemies'), and faded with the figure.
class HeroOutline final : public Engine::RendererComponent {
public:
    /// The hero's accent: a cold bright cyan that no enemy's gear, street or sky wears.
    static constexpr Engine::Color Accent{0.35f, 0.92f, 1.0f, 1.0f};
    /// World units; about 2 pixels at 720p, 3 at 1080p.
    static constexpr float Width = 0.028f;

    /// Scene data: the figure outlined, and the pictures it holds (each outlined while shown).
    Engine::Handle<Engine::SkeletonAnimation> figure;
    std::vector<Engine::Handle<Engine::SpriteRenderer>> pictures;
    Engine::Color color = Accent;
    float width = Width;

    void Submit(Engine::DrawList& list, Engine::RenderSystem& system) override;

    /// `sprite`'s shape: white where it is solid, clear elsewhere (soft parts such as a glow are
    /// left out), with its pivot and size. Made once per texture and kept.
    const Engine::Sprite& GetSilhouette(const Engine::Sprite& sprite);

private:
    Engine::SkeletonDrawList _drawn;  // refilled in place each frame
    std::vector<Engine::DrawVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::unordered_map<std::uint64_t, Engine::Sprite> _silhouettes;
};

}  // namespace Mirefold::Kavo2::Scenes
