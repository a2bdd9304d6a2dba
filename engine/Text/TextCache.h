#pragma once

#include "engine/Render/DrawList.h"
#include "engine/Text/Font.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace Mirefold::Engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// A rendered label: the glyphs and, when asked, their outline band, both white.
struct TextBlock {
    Texture glyphs;
    Texture outline;  // invalid without an outline
    int outlineWidth = 0;
    int width = 0;
    int height = 0;
};

/// Where and how a label is drawn on screen (pixels, bottom-left origin).
struct TextStyle {
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float scale = 1.0f;  // a canvas scaler's factor
};

/// Renders each distinct (font, text, wrap width, outline) once and hands out the same textures
/// afterwards, so an unchanged label costs nothing but a lookup per frame. Labels unused for
/// `Trim`'s age are dropped. Borrows the fonts: a font must outlive its entries.
class TextCache {
public:
    /// The rendered label; the reference stays valid until the next `Trim`. The lines of a
    /// multi-line label are aligned to each other by `lineAlign`.
    const TextBlock& Get(const Font& font, std::string_view text, int wrapWidth = 0, int outlineWidth = 0,
                         TextAlign lineAlign = TextAlign::Left);
    /// Adds the label at `anchor`: the point the alignment refers to (left/centre/right edge,
    /// top/middle/bottom). Nothing for empty text.
    void Draw(DrawList& list, const DrawKey& key, const Font& font, std::string_view text, Vector2 anchor,
              const TextStyle& style = {}, int wrapWidth = 0, int outlineWidth = 0);

    /// Marks a frame passed; entries unused for `maxIdleFrames` frames are dropped.
    void Trim(int maxIdleFrames = 600);

    std::size_t GetEntryCount() const { return _entries.size(); }
    /// How many labels have been rendered so far (cache misses).
    std::uint64_t GetRenderCount() const { return _renders; }

private:
    using Key = std::tuple<const Font*, std::string, int, int, TextAlign>;
    struct Entry {
        TextBlock block;
        std::uint64_t lastUsed = 0;
    };
    std::map<Key, Entry, std::less<>> _entries;
    std::uint64_t _frame = 0;
    std::uint64_t _renders = 0;
};

}  // namespace Mirefold::Engine
