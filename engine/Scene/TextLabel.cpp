/*
 * Lays out cached text pictures around the object's origin, adding the outline and then the glyphs
 * with the same key.
 */
#include "engine/Scene/TextLabel.h"

#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Engine {

void TextLabel::Submit(DrawList& list, RenderSystem& system) {
    // The scale check also guards the divisions below.
    if (text.empty() || color.a <= 0.0f || pixelsPerUnit <= 0.0f) return;
    const Font* font = system.GetFont(fontSize, bold);
    if (!font) return;
    const TextBlock& block = system.GetTextCache().Get(*font, text, wrapWidth, outlineWidth, align);
    if (block.width <= 0 || !block.glyphs.IsValid()) return;
    // Offsets place the picture's lower left corner: 200 by 50 pixels at 100 per unit is 2 by 0.5,
    // so centred text starts at (-1, -0.25).
    const float w = block.width / pixelsPerUnit, h = block.height / pixelsPerUnit;
    float x = 0.0f, y = 0.0f;
    if (align == TextAlign::Center) x = -w * 0.5f;
    if (align == TextAlign::Right) x = -w;
    if (verticalAlign == TextVerticalAlign::Top) y = -h;
    if (verticalAlign == TextVerticalAlign::Middle) y = -h * 0.5f;
    const Transform2D world = GetWorldTransform2D();
    const DrawKey key = GetDrawKey();
    if (block.outline.IsValid()) {
        // The outline picture is larger by its band on every side.
        const float band = block.outlineWidth / pixelsPerUnit;
        SpriteStyle style;
        // Alphas multiply, so a half-clear outline on a half-faded label draws at 0.25.
        style.color = outlineColor.WithAlpha(outlineColor.a * color.a);
        // Shifting by the band left and down keeps the outline centred on the glyphs.
        list.AddSprite(key, Sprite::FromTexture(block.outline, {0, 0}, pixelsPerUnit),
                       world * Transform2D::Translation({x - band, y - band, 0}), style);
    }
    SpriteStyle style;
    style.color = color;
    list.AddSprite(key, Sprite::FromTexture(block.glyphs, {0, 0}, pixelsPerUnit),
                   world * Transform2D::Translation({x, y, 0}), style);
}

}  // namespace Mirefold::Engine
