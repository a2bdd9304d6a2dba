#pragma once

#include "engine/Render/Image.h"

#include <memory>
#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// A TrueType face at one pixel size (SDL2_ttf). Renders UTF-8 text to white pictures that draw
/// calls tint. Single-threaded; movable, not copyable.
class Font {
public:
    /// Debian's fonts-dejavu-core faces, the game's text.
    static constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Opens `path` at `pixelSize`. Null with a logged error that names the file (and the
    /// package that ships the default faces) when it cannot be opened.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize);
    /// The regular or bold DejaVu face.
    static std::unique_ptr<Font> OpenDefault(int pixelSize, bool bold = false);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int GetPixelSize() const { return _pixelSize; }
    const std::string& GetPath() const { return _path; }
    /// Distance between two baselines, pixels.
    int GetLineHeight() const;
    /// The size of a line of `text` in pixels.
    void Measure(std::string_view text, int& width, int& height) const;
    /// `text` in white on clear; lines break at '\n' and, when `wrapWidth` > 0, at that width.
    /// `outline` > 0 renders the glyphs grown by that many pixels (drawn behind them as an outline).
    /// `lineAlign` places the lines of a wrapped text against each other: 0 left, 1 centre, 2 right.
    Image Render(std::string_view text, int wrapWidth = 0, int outline = 0, int lineAlign = 0) const;

    struct Impl;

private:
    Font(std::unique_ptr<Impl> impl, std::string path, int pixelSize);
    std::unique_ptr<Impl> _impl;
    std::string _path;
    int _pixelSize;
};

}  // namespace Mirefold::Engine
