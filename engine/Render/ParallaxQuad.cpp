#include "engine/Render/ParallaxQuad.h"

#include <cmath>

namespace Mirefold::Engine {

void ParallaxQuad::Submit(DrawList& list, const DrawKey& key, const Transform2D& world,
                          const ShaderGlobals& globals, Color tint) const {
    if (!texture.IsValid() || scale <= 0) return;
    const Vector2 size = GetWorldSize();
    const ShaderVector camera = globals.GetVector("_CameraPosition");
    const ShaderVector start = globals.GetVector("_CameraStartPosition");
    // Slide in repeats: camera travel × strength ÷ the world width of one repeat.
    const float worldWidth = size.x * std::hypot(world.a, world.b);
    const float repeatWidth = std::max(worldWidth / scale, 1e-3f);
    const float travel = parallax ? (camera.x - start.x) * parallaxStrength / repeatWidth : 0.0f;
    const float u0 = offset.x + travel;  // texture coordinate at the quad's left edge
    const float uSpan = scale;
    const Color color = tint.WithAlpha(tint.a * alpha);
    const float bottom = -0.5f * size.y + offset.y * size.y;
    const float top = bottom + size.y * std::clamp(height, 0.0f, 1.0f);

    // The texture repeats: cut the quad where the coordinate crosses a whole repeat, so each
    // piece samples inside [0, 1] (the renderers clamp, they do not wrap).
    float u = u0;
    float x = -0.5f * size.x;
    const float right = 0.5f * size.x;
    const float unitsPerRepeat = size.x / uSpan;
    for (int guard = 0; x < right - 1e-5f && guard < 256; ++guard) {
        const float frac = u - std::floor(u);
        const float pieceU = std::min(1.0f - frac, (right - x) / unitsPerRepeat);
        const float x1 = x + pieceU * unitsPerRepeat;
        const Vector3 corners[4] = {world.Apply({x, bottom}), world.Apply({x1, bottom}),
                                    world.Apply({x1, top}), world.Apply({x, top})};
        const Vector2 uvs[4] = {{frac, 1}, {frac + pieceU, 1}, {frac + pieceU, 0}, {frac, 0}};
        const Color colors[4] = {color, color, color, color};
        list.AddQuad(key, texture, corners, uvs, colors);
        x = x1;
        u += pieceU;
    }
}

}  // namespace Mirefold::Engine
