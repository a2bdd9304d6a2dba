/*
 * Looks up one theme's pictures once, in the constructor, then turns them into draw commands for
 * every frame. Submit works from back to front: sky, skyline with its fog veil, train, houses,
 * lamps, ground. A counter numbers the draw keys in that order, so moving a block changes what
 * covers what. Placement follows the camera's own position, while the sliding of the street comes
 * from the shader globals, which therefore have to be filled in before Submit. The object holds no
 * state between frames.
 */
#include "engine/Art/BackgroundScene.h"

#include "engine/Render/ParallaxQuad.h"

#include <cmath>

namespace Mirefold::Engine {
namespace {

// std::fmod keeps the sign of x, so a negative remainder is lifted by one period: x = -3 with
// period 9 gives 6. The period must be positive.
float WrapPositive(float x, float period) {
    const float r = std::fmod(x, period);
    return r < 0 ? r + period : r;
}

}  // namespace

// The theme pointer stays valid because BackgroundTheme::Get returns an element of a static array.
BackgroundScene::BackgroundScene(SpriteFactory& factory, int themeIndex)
    : _theme(&BackgroundTheme::Get(themeIndex)) {
    _sky = factory.Get(_theme->GetPath("Sky"));
    _ground = factory.Get(_theme->GetPath("Ground"));
    _lamp = factory.Get(_theme->GetPath("Lamp"));
    _house = factory.Get(_theme->GetPath("House"));
    _wagon = factory.Get(_theme->GetPath("Wagon"));
    _locomotive = factory.Get(_theme->GetPath("Locomotive"));
    for (int k = 0; k < BackgroundTheme::LayerCount; ++k)
        _layers[k] = factory.Get(_theme->layers[static_cast<std::size_t>(k)].path);
}

void BackgroundScene::ApplyTo(Camera& camera) const {
    camera.clearColor = _theme->fogColor;
    camera.ambient = _theme->ambientColor;
}

void BackgroundScene::Submit(DrawList& list, const Camera& camera, const ShaderGlobals& globals,
                             float time) const {
    const ShaderVector cam = globals.GetVector("_CameraPosition");
    const ShaderVector start = globals.GetVector("_CameraStartPosition");
    const float travel = cam.x - start.x;
    int order = 0;
    // Calling this has a side effect: it takes the next order number, so call it exactly where the
    // item belongs in the stack.
    auto key = [&](bool lit) {
        DrawKey k = DrawKey::World(SortingLayer, order++);
        k.lit = lit;
        return k;
    };

    // Sky: follows the camera and covers the whole view at its depth.
    {
        const float z = 60.0f;
        const Vector2 half = camera.GetHalfExtentsAtDistance(z - camera.position.z) *
                             1.08f;  // a roll of a few degrees stays covered
        ParallaxQuad sky;
        sky.texture = _sky.texture;
        sky.parallax = false;
        // Dividing the wanted extent by the quad's own size gives a scale that fits the view
        // whatever the size of the picture.
        const Vector2 size = sky.GetWorldSize();
        sky.Submit(list, key(false),
                   Transform2D::TRS({camera.position.x, camera.position.y, z}, 0,
                                    {2 * half.x / size.x, 2 * half.y / size.y}),
                   globals);
    }
    // Skyline layers, far to near, with a fog veil after the farthest.
    for (int k = 0; k < BackgroundTheme::LayerCount; ++k) {
        const BackgroundTheme::Layer& layer = _theme->layers[static_cast<std::size_t>(k)];
        ParallaxQuad quad;
        quad.texture = _layers[k].texture;
        quad.parallaxStrength = layer.parallaxStrength;
        quad.scale = layer.repeats;
        const Vector2 size = quad.GetWorldSize();
        // Derived from one repeat, so the picture keeps its proportions. Layer 0 is 240 / 8 = 30
        // units per repeat, and a 4:1 picture is then 7.5 high.
        const float height = layer.width / layer.repeats * size.y / size.x;
        quad.Submit(list, key(true),
                    Transform2D::TRS({camera.position.x, layer.bottom + height * 0.5f, layer.z}, 0,
                                     {layer.width / size.x, height / size.y}),
                    globals);
        // The veil takes the order number between layers 0 and 1, so it dims the farthest skyline
        // and leaves the nearer ones clear.
        if (k == 0) {
            const float z = layer.z - 2.0f, w = layer.width;
            const Color fog = _theme->fogColor;
            const Vector3 corners[4] = {{camera.position.x - w / 2, -3, z},
                                        {camera.position.x + w / 2, -3, z},
                                        {camera.position.x + w / 2, 9, z},
                                        {camera.position.x - w / 2, 9, z}};
            const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            const Color colors[4] = {fog.WithAlpha(0.75f), fog.WithAlpha(0.75f), fog.WithAlpha(0.0f),
                                     fog.WithAlpha(0.0f)};
            list.AddQuad(key(false), {}, corners, uvs, colors);
        }
    }
    // The train: a locomotive and wagons crossing every 24 s, each wagon bobbing on its own beat.
    {
        const float z = 12.0f, period = 24.0f;
        // The 40 extra units start the locomotive 20 units outside the right edge. The run is 30
        // longer than the span, more than the 4 × 6.3 = 25.2 units the wagons trail behind, so the
        // jump back happens out of sight.
        const float span = 2 * camera.GetHalfExtentsAtDistance(z - camera.position.z).x + 40.0f;
        const float head =
            camera.position.x + span * 0.5f - WrapPositive(time, period) / period * (span + 30.0f);
        const DrawKey trainKey = key(true);
        for (int i = 0; i < 5; ++i) {
            const Sprite& s = i == 0 ? _locomotive : _wagon;
            // Negative half waves are cut to zero, so a wagon rests on the rail between its bumps.
            const float bob = 0.02f * std::max(0.0f, std::sin(time * 18.0f + i * 1.7f));
            list.AddSprite(trainKey, s,
                           Transform2D::TRS({head + i * 4.5f * 1.4f, -0.6f + bob, z}, 0, {-1.4f, 1.4f}));
        }
    }
    // Houses and lamps: rows that wrap around the camera as the street slides.
    auto row = [&](const Sprite& sprite, float spacing, float z, float y, float scale, float strength) {
        const DrawKey k = key(true);
        const float reach = camera.GetHalfExtentsAtDistance(z - camera.position.z).x + spacing;
        // The shift stays below one spacing. Houses at travel 14 give 14 × 0.75 = 10.5, so 1.5; at
        // the wrap the row looks the same because its sprites are identical.
        const float shift = WrapPositive(travel * strength, spacing);
        // Starting on a multiple of the spacing keeps the row fixed in the world when the camera
        // itself moves.
        const float first = std::floor((camera.position.x - reach) / spacing) * spacing;
        for (float x = first; x <= camera.position.x + reach + spacing; x += spacing)
            list.AddSprite(k, sprite, Transform2D::TRS({x - shift, y, z}, 0, {scale, scale}));
    };
    row(_house, 9.0f, 6.0f, -0.3f, 1.5f, 0.75f);
    row(_lamp, 7.0f, 1.5f, -0.05f, 1.1f, 1.0f);
    // Ground: the street the figures stand on.
    {
        ParallaxQuad ground;
        ground.texture = _ground.texture;
        ground.parallaxStrength = 1.0f;
        ground.scale = 2.0f;
        const Vector2 size = ground.GetWorldSize();
        const float width = 2 * camera.GetHalfExtentsAtDistance(-camera.position.z).x * 1.2f;
        // Centred half its height below zero, the quad has its top edge at y = 0.
        const float height = 4.5f;
        ground.Submit(
            list, key(true),
            Transform2D::TRS({camera.position.x, -height * 0.5f, 0.0f}, 0, {width / size.x, height / size.y}),
            globals);
    }
}

}  // namespace Mirefold::Engine
