#pragma once

#include "engine/Core/Color.h"
#include "engine/Scene/RendererComponent.h"
#include "engine/Text/TextCache.h"

#include <string>

namespace Mirefold::Engine {

/// Text in the world (floating numbers, overlays over figures): rendered once per distinct text
/// through the context's text cache and drawn as a picture at the object's world transform, 100
/// texture pixels per world unit by default. `align` and `verticalAlign` say which point of the
/// text sits on the object (and how the lines of several-line text align); the outline is a band
/// of `outlineWidth` pixels in `outlineColor` behind the glyphs. The colour's alpha fades both.
class TextLabel : public RendererComponent {
public:
    std::string text;
    /// The face's size in pixels.
    int fontSize = 32;
    bool bold = false;
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    int outlineWidth = 0;
    Color outlineColor = Color::Black();
    /// Line width in pixels at which text wraps; 0 = no wrapping.
    int wrapWidth = 0;
    float pixelsPerUnit = 100.0f;

    TextLabel() = default;
    explicit TextLabel(std::string value, int size = 32) : text(std::move(value)), fontSize(size) {}

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    void Submit(DrawList& list, RenderSystem& system) override;
};

}  // namespace Mirefold::Engine
