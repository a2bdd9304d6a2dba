#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/ParallaxQuad.h"
#include "engine/Scene/RendererComponent.h"

#include <string_view>

namespace Mirefold::Engine {

/// A textured quad with per-object material values (`ParallaxQuad`: texture, offset, parallax and
/// its strength, scale, height, alpha), centred on its object and sized by its texture (100 pixels
/// per world unit) times the object's scale. It reads the camera vectors ("_CameraPosition",
/// "_CameraStartPosition") from the context's global shader vectors when it draws.
class TexturedQuadRenderer : public RendererComponent {
public:
    ParallaxQuad quad;
    /// Multiplies the picture (fog tints, fades).
    Color tint = Color::White();

    /// Uses the picture at `path` (through the context's sprite factory) as the texture.
    void SetTexturePath(std::string_view path);

    Color GetColor() const { return tint; }
    void SetColor(Color value) { tint = value; }

    void Submit(DrawList& list, RenderSystem& system) override;
};

}  // namespace Mirefold::Engine
