#pragma once

#include "engine/Core/Vector.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/ShaderGlobals.h"

namespace Mirefold::Engine {

/// The per-object values of the parallax material ("_BaseMap", "_Offset", "_ParallaxStrength",
/// "_Parallax", "_Scale", "_Height", "_Alpha"), drawn on the CPU: the texture repeats across the
/// quad and slides by how far "_CameraPosition" moved from "_CameraStartPosition".
struct ParallaxQuad {
    Texture texture;       // _BaseMap
    Vector3 offset;        // _Offset: texture offset in repeats (x) and quad heights (y)
    bool parallax = true;  // _Parallax
    float parallaxStrength =
        0.5f;             // _ParallaxStrength: world units the picture slides per unit of camera travel
    float scale = 1.0f;   // _Scale: repeats of the texture across the quad
    float height = 1.0f;  // _Height: the fraction of the quad's height the texture fills, from the bottom
    float alpha = 1.0f;   // _Alpha

    /// The quad's size in world units at scale 1: its texture's pixels ÷ 100.
    Vector2 GetWorldSize() const { return {texture.GetWidth() / 100.0f, texture.GetHeight() / 100.0f}; }

    /// Draws the quad centred on `world` (whose scale multiplies the texture's size), reading the
    /// camera vectors from `globals`. Nothing without a texture.
    void Submit(DrawList& list, const DrawKey& key, const Transform2D& world, const ShaderGlobals& globals,
                Color tint = Color::White()) const;
};

}  // namespace Mirefold::Engine
