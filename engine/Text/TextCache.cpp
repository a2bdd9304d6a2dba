/*
 * Turns label text into textures once and places them on screen as sprites. Draw goes through Get,
 * which looks the label up by font, text, wrap width, outline width and line alignment, and
 * renders only on a miss. Get stamps the entry with the current frame number, and Trim advances
 * that number and removes entries whose stamp has grown too old. Trim is therefore meant to run
 * once per frame.
 */
#include "engine/Text/TextCache.h"

namespace Mirefold::Engine {

const TextBlock& TextCache::Get(const Font& font, std::string_view text, int wrapWidth, int outlineWidth,
                                TextAlign lineAlign) {
    Key key{&font, std::string(text), wrapWidth, outlineWidth, lineAlign};
    // The enum order Left, Center, Right matches the 0, 1, 2 that Font::Render expects, so
    // reordering it would change the alignment.
    const int align = static_cast<int>(lineAlign);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        Entry entry;
        Image glyphs = font.Render(text, wrapWidth, 0, align);
        if (outlineWidth > 0) {
            Image outline = font.Render(text, wrapWidth, outlineWidth, align);
            entry.block.outline = Texture::FromImage(std::move(outline));
            entry.block.outlineWidth = outlineWidth;
        }
        // The size is read before the image is moved into the texture.
        entry.block.width = glyphs.GetWidth();
        entry.block.height = glyphs.GetHeight();
        entry.block.glyphs = Texture::FromImage(std::move(glyphs));
        ++_renders;
        // Map nodes do not move on insertion, so references handed out earlier survive new labels.
        it = _entries.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = _frame;
    return it->second.block;
}

void TextCache::Draw(DrawList& list, const DrawKey& key, const Font& font, std::string_view text,
                     Vector2 anchor, const TextStyle& style, int wrapWidth, int outlineWidth) {
    if (text.empty()) return;
    const TextBlock& block = Get(font, text, wrapWidth, outlineWidth, style.align);
    if (block.width <= 0) return;
    const float w = block.width * style.scale, h = block.height * style.scale;
    float x = anchor.x, y = anchor.y;
    // x and y become the bottom-left corner. With a width of 100 and a centred anchor at x = 300,
    // the label starts at 250.
    if (style.align == TextAlign::Center) x -= w * 0.5f;
    if (style.align == TextAlign::Right) x -= w;
    if (style.verticalAlign == TextVerticalAlign::Top) y -= h;
    if (style.verticalAlign == TextVerticalAlign::Middle) y -= h * 0.5f;
    if (block.outline.IsValid()) {
        // The outline picture is larger by the band on every side.
        const float o = block.outlineWidth * style.scale;
        SpriteStyle outlineStyle;
        outlineStyle.color = style.outlineColor;
        // With a band of 2 and a scale of 1.5, the outline starts 3 pixels left of and below the
        // glyphs, which keeps the two pictures concentric.
        list.AddScreenSprite(
            key, Sprite::FromTexture(block.outline),
            {x - o, y - o, block.outline.GetWidth() * style.scale, block.outline.GetHeight() * style.scale},
            outlineStyle);
    }
    SpriteStyle glyphStyle;
    glyphStyle.color = style.color;
    list.AddScreenSprite(key, Sprite::FromTexture(block.glyphs), {x, y, w, h}, glyphStyle);
}

void TextCache::Trim(int maxIdleFrames) {
    ++_frame;
    std::erase_if(_entries, [&](const auto& kv) {
        // The comparison is strict: with a limit of 600, a label last used in frame 0 survives
        // frame 600 and goes in frame 601.
        return _frame - kv.second.lastUsed > static_cast<std::uint64_t>(maxIdleFrames);
    });
}

}  // namespace Mirefold::Engine
