/*
 * Turns tagged text into styled spans, and spans into positioned runs grouped by line.
 * ParseRichText tracks a stack of colours and a bold depth, and cuts a new span when the style
 * changes. LayOutText then walks those spans, gathers words that may cross span borders, decides
 * which line takes each word, and finally measures every line's pieces to fix run positions.
 * Pieces refer back to their span by index, so the span list has to stay unchanged throughout. All
 * measuring goes through the FontLibrary the caller passes in, which caches opened fonts between
 * calls.
 */
#include "engine/UI/TextLayout.h"

#include "engine/Core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Mirefold::Engine::UI {
namespace {

constexpr const char* DejaVu = "/usr/share/fonts/truetype/dejavu/";

// Display, Mono and the faces that are already bold come back unchanged, so a bold tag has no
// visible effect on them.
FontFace BoldOf(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return FontFace::Bold;
        case FontFace::Serif:
            return FontFace::SerifBold;
        default:
            return face;
    }
}

// The -1 for any other character is what lets ParseColor reject a malformed colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Colours count only when both spans have one; a colour value left in an uncoloured span must not
// keep two equal spans apart.
bool SameStyle(const TextSpan& a, const TextSpan& b) {
    return a.face == b.face && a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color);
}

// Yields 0 when the face cannot open, so layout still finishes and its runs simply have no width.
int Width(FontLibrary& fonts, FontFace face, int pixelSize, std::string_view text) {
    if (text.empty()) return 0;
    const auto font = fonts.Get(face, pixelSize);
    if (!font) return 0;
    int w = 0, h = 0;
    font->Measure(text, w, h);
    return w;
}

/// Length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    // The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so three bytes. A stray
    // continuation byte such as 0x80 matches no pattern and counts as 1, so a loop stepping by
    // this length always moves forward.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Text on one line that comes from a single span. The span member is an index into the list given
// to LayOutText, where face and colour are looked up at the end.
struct Piece {
    std::size_t span;
    std::string text;
};

}  // namespace

// The array is indexed by the enumerator's value, so its order must follow FontFace; Display
// shares the bold file. Being static, the strings outlive the call and the returned pointer stays
// valid.
const char* FontLibrary::GetPath(FontFace face) {
    static const std::array<std::string, 6> paths = {
        std::string(Font::RegularPath),
        std::string(Font::BoldPath),
        std::string(Font::BoldPath),
        std::string(DejaVu) + "DejaVuSerif.ttf",
        std::string(DejaVu) + "DejaVuSerif-Bold.ttf",
        std::string(DejaVu) + "DejaVuSansMono.ttf",
    };
    return paths[static_cast<std::size_t>(face)].c_str();
}

std::shared_ptr<const Font> FontLibrary::Get(FontFace face, int pixelSize) {
    // Clamping comes before the key is built, so out-of-range sizes share an entry: 0 and -3 both
    // become 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(face, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    // Failure is remembered per face, not per size: after one failed open no other size of that
    // face is tried. Sizes opened earlier are still served, because the cache is consulted first.
    if (_failed.contains(face)) return nullptr;
    std::shared_ptr<const Font> font = Font::Open(GetPath(face), pixelSize);
    if (!font) {
        _failed.insert(face);  // Font::Open has logged why
        return nullptr;
    }
    // Sizes come and go (shrinking labels try several): drop faces nothing else holds once many
    // are open.
    if (_fonts.size() >= 96)
        std::erase_if(_fonts, [](const auto& entry) { return entry.second.use_count() == 1; });
    // Only fonts held by the map alone are evicted, so it can grow past 96 while layouts or
    // pictures still hold their handles.
    _fonts.emplace(key, font);
    return font;
}

// The output colour is written only on success, so a caller's value survives a failed parse. Names
// must match in lower case, while hex digits may be in either case.
bool ParseColor(std::string_view text, Color& color) {
    static constexpr std::array<std::pair<std::string_view, Color>, 12> Named = {{
        {"white", Color(1, 1, 1)},
        {"black", Color(0, 0, 0)},
        {"red", Color(1, 0, 0)},
        {"green", Color(0, 1, 0)},
        {"blue", Color(0, 0, 1)},
        {"yellow", Color(1, 0.92f, 0.016f)},
        {"orange", Color(1, 0.5f, 0)},
        {"gold", Color::FromBytes(255, 215, 0)},
        {"grey", Color(0.5f, 0.5f, 0.5f)},
        {"gray", Color(0.5f, 0.5f, 0.5f)},
        {"purple", Color::FromBytes(160, 32, 240)},
        {"cyan", Color(0, 1, 1)},
    }};
    for (const auto& [name, value] : Named)
        if (text == name) {
            color = value;
            return true;
        }
    if (text.empty() || text[0] != '#') return false;
    const std::string_view hex = text.substr(1);
    // This length check also keeps the digit loop within the eight slots of v.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
    int v[8] = {};
    for (std::size_t i = 0; i < hex.size(); ++i)
        if ((v[i] = HexDigit(hex[i])) < 0) return false;
    // Multiplying by 17 doubles a digit: F gives 15 * 17 = 255 and 8 gives 136, the same as 88 in
    // the long form.
    if (hex.size() == 3) {
        color = Color::FromBytes(static_cast<std::uint8_t>(v[0] * 17), static_cast<std::uint8_t>(v[1] * 17),
                                 static_cast<std::uint8_t>(v[2] * 17));
        return true;
    }
    // Joins two digits from an even index: D7 gives 13 * 16 + 7 = 215. The short form has already
    // returned, so v[i + 1] is a parsed digit.
    auto byte = [&](int i) { return static_cast<std::uint8_t>(v[i] * 16 + v[i + 1]); };
    color = Color::FromBytes(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
    return true;
}

std::vector<TextSpan> ParseRichText(std::string_view text, FontFace base, bool rich) {
    std::vector<TextSpan> spans;
    struct Style {
        FontFace face;
        bool hasColor;
        Color color;
    };
    // The bottom entry stands for uncoloured text. A closing tag pops only when something lies
    // above it, so back() is always valid and a surplus closing tag remains literal.
    std::vector<Style> colors{{base, false, {}}};
    // A depth rather than a flag, so that closing an inner bold tag leaves the text after it bold
    // until the outer one closes.
    int bold = 0;
    std::string current;
    auto style = [&] {
        TextSpan s;
        s.face = bold > 0 ? BoldOf(base) : base;
        s.hasColor = colors.back().hasColor;
        s.color = colors.back().color;
        return s;
    };
    // Stores the gathered text under the style still in force, so it has to run before a tag
    // changes that style. Text in the same style as the last span is joined to it: an empty bold
    // pair between a and c gives one span, ac.
    auto flush = [&] {
        if (current.empty()) return;
        TextSpan s = style();
        s.text = std::move(current);
        current.clear();
        if (!spans.empty() && SameStyle(spans.back(), s))
            spans.back().text += s.text;
        else
            spans.push_back(std::move(s));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            // Without a closing bracket further on, the opening one is ordinary text.
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                bool handled = true;
                // A colour that does not parse leaves the tag unhandled. Only its opening bracket
                // is then taken as text and scanning resumes one character later, so a real tag
                // starting inside the rejected stretch is still found.
                if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back({base, true, c});
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    flush();
                    --bold;
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // LayOutText breaks words at spaces only, so turning tabs into spaces makes them break
        // points too.
        current += text[i] == '\t' ? ' ' : text[i];
        ++i;
    }
    flush();
    return spans;
}

// Goes through the same parser as the display, so malformed tags remain and tabs become spaces
// here as well. The face passed in does not affect the result.
std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextSpan& span : ParseRichText(text, FontFace::Regular, true)) plain += span.text;
    return plain;
}

TextLayout LayOutText(FontLibrary& fonts, const std::vector<TextSpan>& spans, FontFace base, int pixelSize,
                      int wrapWidth, float lineSpacing) {
    TextLayout layout;
    layout.pixelSize = pixelSize;
    // Line metrics come from the base face alone, so bold or serif spans do not change the
    // spacing. They are set before the empty-text return, so even an empty layout reports its line
    // height.
    if (const auto font = fonts.Get(base, pixelSize)) {
        int w = 0, h = 0;
        font->Measure(" ", w, h);
        layout.lineHeight = h;
        layout.lineAdvance = static_cast<int>(std::lround(font->GetLineHeight() * lineSpacing));
    }
    // Without text the result has no lines and height 0, whereas a lone newline gives two empty
    // lines.
    bool any = false;
    for (const TextSpan& span : spans) any |= !span.text.empty();
    if (!any) return layout;

    // Starts with one open line, so lines.back() is valid from the first append on.
    std::vector<std::vector<Piece>> lines(1);
    int lineWidth = 0;
    // Spaces wait here until the next word is placed. They are dropped at a wrap, at a newline and
    // at the end of the text, so trailing spaces never widen a line, while spaces leading a line
    // are kept as indentation.
    std::vector<Piece> pendingSpaces;
    int pendingWidth = 0;
    auto measure = [&](std::size_t span, std::string_view s) {
        return Width(fonts, spans[span].face, pixelSize, s);
    };
    // Joins consecutive text of the same span, so that it is later measured and drawn as a single
    // run.
    auto append = [&](std::size_t span, std::string_view s) {
        auto& line = lines.back();
        if (!line.empty() && line.back().span == span)
            line.back().text += s;
        else
            line.push_back({span, std::string(s)});
    };
    auto newLine = [&] {
        lines.emplace_back();
        lineWidth = 0;
    };

    // Words may run across spans: gather the parts of each word before placing it.
    std::vector<std::pair<std::size_t, std::string_view>> word;
    // Does nothing when no word is gathered, so it can be called at every separator. The parts are
    // views into the spans' text and are copied only when appended.
    auto placeWord = [&] {
        if (word.empty()) return;
        int wordWidth = 0;
        for (const auto& [span, part] : word) wordWidth += measure(span, part);
        // The line as it would be drawn, measured whole: pieces measured apart can add up to less
        // than the run they make (kerning and overhangs between them).
        auto widthWithWord = [&] {
            std::vector<Piece> candidate = lines.back();
            auto add = [&](std::size_t span, std::string_view text) {
                if (!candidate.empty() && candidate.back().span == span)
                    candidate.back().text += text;
                else
                    candidate.push_back({span, std::string(text)});
            };
            for (const Piece& space : pendingSpaces) add(space.span, space.text);
            for (const auto& [span, part] : word) add(span, part);
            int width = 0;
            for (const Piece& piece : candidate) width += measure(piece.span, piece.text);
            return width;
        };
        // An empty line never wraps, or an overlong word would leave a blank line before it. The
        // cheap sum is tried first, and the full measurement, which copies the line, runs only
        // when that sum fits. With a wrap width of 100, a line of 60, spaces of 5 and a word of 40
        // make 105, so the word moves down and the spaces vanish.
        if (wrapWidth > 0 && !lines.back().empty() &&
            (lineWidth + pendingWidth + wordWidth > wrapWidth || widthWithWord() > wrapWidth)) {
            newLine();
        } else {
            for (const Piece& space : pendingSpaces) append(space.span, space.text);
            lineWidth += pendingWidth;
        }
        pendingSpaces.clear();
        pendingWidth = 0;
        if (wrapWidth > 0 && wordWidth > wrapWidth) {
            // Alone too wide: break it between characters.
            for (const auto& [span, part] : word) {
                std::size_t k = 0;
                while (k < part.size()) {
                    // The minimum keeps a sequence cut short at the end of a part from reaching
                    // past it.
                    const std::size_t n =
                        std::min(SequenceLength(static_cast<unsigned char>(part[k])), part.size() - k);
                    const std::string_view glyph = part.substr(k, n);
                    const int w = measure(span, glyph);
                    // A line takes at least one character even if that alone is too wide, so the
                    // loop cannot keep opening lines. Five characters 10 wide at a wrap width of
                    // 25 fall into lines of two, two and one.
                    if (!lines.back().empty() && lineWidth + w > wrapWidth) newLine();
                    append(span, glyph);
                    lineWidth += w;
                    k += n;
                }
            }
        } else {
            for (const auto& [span, part] : word) append(span, part);
            lineWidth += wordWidth;
        }
        word.clear();
    };

    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string_view text = spans[s].text;
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                // The word belongs to the line being ended, so it is placed before the new line
                // opens.
                placeWord();
                pendingSpaces.clear();
                pendingWidth = 0;
                newLine();
                ++i;
            } else if (c == ' ') {
                placeWord();
                std::size_t j = i;
                while (j < text.size() && text[j] == ' ') ++j;
                const std::string_view run = text.substr(i, j - i);
                // Spaces from neighbouring spans are queued separately, since each keeps its own
                // span's style.
                pendingSpaces.push_back({s, std::string(run)});
                pendingWidth += measure(s, run);
                i = j;
            } else {
                std::size_t j = i;
                while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
                // The word is not placed yet, as it may go on in the next span. If only the first
                // half of a word is bold, its two parts wait here and wrap together.
                word.emplace_back(s, text.substr(i, j - i));
                i = j;
            }
        }
    }
    // The last word has no separator behind it to trigger its placing.
    placeWord();

    // Each line's pieces become runs measured whole (kerning inside a run is the font's).
    for (std::size_t l = 0; l < lines.size(); ++l) {
        int x = 0;
        for (Piece& piece : lines[l]) {
            const TextSpan& span = spans[piece.span];
            TextRun run;
            run.face = span.face;
            run.hasColor = span.hasColor;
            run.color = span.color;
            run.line = static_cast<int>(l);
            run.x = x;
            run.width = Width(fonts, span.face, pixelSize, piece.text);
            run.text = std::move(piece.text);
            x += run.width;
            layout.runs.push_back(std::move(run));
        }
        // Lines without pieces add a 0, so the index into lineWidths always matches a run's line
        // number.
        layout.lineWidths.push_back(x);
        layout.width = std::max(layout.width, x);
    }
    const int count = static_cast<int>(layout.lineWidths.size());
    // The last line adds its box height instead of a full advance: three lines with advance 20 and
    // height 18 make 2 * 20 + 18 = 58.
    layout.height = count > 0 ? (count - 1) * layout.lineAdvance + layout.lineHeight : 0;
    return layout;
}

}  // namespace Mirefold::Engine::UI
