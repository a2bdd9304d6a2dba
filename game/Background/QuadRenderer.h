#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Vector.h"
#include "engine/Render/Texture.h"

#include <string_view>

namespace Mirefold::Engine {
class CameraComponent;
class TexturedQuadRenderer;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Background {

/// Feeds the per-object values of the parallax material to the textured quad on its object, so
/// that one material draws every parallax layer. The quad is sized by its texture at 100 pixels
/// per world unit (the object's scale stretches it). Values apply at start and on `Apply`.
class QuadRenderer final : public Engine::Component {
public:
    /// Names of the material's values and of the global camera vector.
    static constexpr std::string_view BaseMap = "_BaseMap";
    static constexpr std::string_view Offset = "_Offset";
    static constexpr std::string_view ParallaxStrength = "_ParallaxStrength";
    static constexpr std::string_view Parallax = "_Parallax";
    static constexpr std::string_view Scale = "_Scale";
    static constexpr std::string_view CameraPosition = "_CameraPosition";
    static constexpr std::string_view Height = "_Height";
    static constexpr std::string_view Alpha = "_Alpha";

    Engine::Texture texture;
    /// Texture offset in repeats (x) and quad heights (y).
    Engine::Vector3 offset;
    bool parallax = false;
    /// Repeats of the texture across the quad.
    float scale = 1.0f;
    /// Fraction of the quad's height the texture fills, from the bottom.
    float height = 1.0f;
    float alpha = 1.0f;
    /// World units the picture slides per unit of camera travel.
    float parallaxStrength = 0.0f;

    /// Uses the picture at `path` (through the sprite factory) as the texture.
    void SetTexturePath(std::string_view path);

    void Start() override;
    /// Writes the values into the quad and the camera position into the global vectors. Without a
    /// texture nothing changes; without a main camera the global vector is left as it is.
    void Apply();

private:
    Engine::Handle<Engine::TexturedQuadRenderer> _meshRenderer;
    Engine::Handle<Engine::CameraComponent> _camera;
};

}  // namespace Mirefold::Kavo2::Background
