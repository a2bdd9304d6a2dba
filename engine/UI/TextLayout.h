#pragma once

#include "engine/Core/Color.h"
#include "engine/Text/Font.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirefold::Engine::UI {

/// The faces of the interface: Debian's fonts-dejavu-core. `Display` is the bold face meant for
/// titles and big numbers.
enum class FontFace : std::uint8_t { Regular, Bold, Display, Serif, SerifBold, Mono };

/// Opens each face once per pixel size and keeps it. Shared handles, so that text pictures painted
/// later (lazily, when first drawn) keep their face alive.
class FontLibrary {
public:
    static const char* GetPath(FontFace face);
    /// The face at `pixelSize` (clamped to 1..512); null when it cannot be opened (logged once).
    std::shared_ptr<const Font> Get(FontFace face, int pixelSize);
    std::size_t GetOpenCount() const { return _fonts.size(); }

private:
    std::map<std::pair<FontFace, int>, std::shared_ptr<const Font>> _fonts;
    std::set<FontFace> _failed;
};

/// A stretch of text in one style.
struct TextSpan {
    std::string text;
    FontFace face = FontFace::Regular;
    bool hasColor = false;  // else the label's colour
    Color color;
};

/// Splits `text` at its style tags: `<color=#RRGGBB>` (also #RGB, #RRGGBBAA and a few names such
/// as "red" or "gold") … `</color>`, and `<b>` … `</b>` (bold face). Tags nest. Anything that is
/// not a well-formed tag, and all tags when `rich` is false, stays as literal text.
std::vector<TextSpan> ParseRichText(std::string_view text, FontFace base, bool rich = true);
/// The text without its tags (what a player reads).
std::string StripRichText(std::string_view text);
/// A colour written as in a tag ("#FFD700", "gold"); false when it is not one.
bool ParseColor(std::string_view text, Color& color);

/// One piece of a laid-out line in one style; pixels from the line's start.
struct TextRun {
    std::string text;
    FontFace face = FontFace::Regular;
    bool hasColor = false;
    Color color;
    int line = 0;
    int x = 0;
    int width = 0;
};

/// Text broken into lines at a pixel size: runs per line, sizes in pixels.
struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<int> lineWidths;
    int pixelSize = 0;
    /// Distance between two lines' tops, and the height of one line's box.
    int lineAdvance = 0;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
    std::size_t GetLineCount() const { return lineWidths.size(); }
};

/// Lays `spans` out at `pixelSize`, breaking lines at "\n" and, when `wrapWidth` > 0, between
/// words (inside a word only when it alone is wider). Faces come from `fonts`; a face that
/// cannot open measures as nothing.
TextLayout LayOutText(FontLibrary& fonts, const std::vector<TextSpan>& spans, FontFace base, int pixelSize,
                      int wrapWidth, float lineSpacing = 1.0f);

}  // namespace Mirefold::Engine::UI
