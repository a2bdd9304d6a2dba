#pragma once

#include "engine/UI/Graphic.h"
#include "engine/UI/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine::UI {

/// Text in an element's box: a face and a size in canvas units (times the canvas's text size,
/// `Canvas::SetTextScale`), aligned in the box, optionally wrapped at the box's width and shrunk
/// until it fits the box. Style tags colour parts of it
/// ("Gold <color=#FFD700>1.2K</color>", see `ParseRichText`). Text is painted at the pixel size
/// it is drawn at (canvas scale × the element's scale at rest), so it stays sharp at any
/// resolution; pictures are made again only when the text, the face, the size or the box it wraps
/// or shrinks in changes, and painted lazily when first drawn. While the element's scale animates,
/// the pictures stretch; once it has settled at another scale the text is painted again at it.
///
/// Unlike pictures, labels let the pointer through by default (`SetRaycastTarget(true)` to catch it),
/// so that text over a button or a number floating over the street never takes a press.
class Label : public Graphic {
public:
    Label() { _raycastTarget = false; }
    explicit Label(std::string_view text, float fontSize = 32) : _fontSize(fontSize) {
        _raycastTarget = false;
        SetText(text);
    }

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    /// The text without style tags.
    std::string GetPlainText() const;
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size);
    FontFace GetFace() const { return _face; }
    void SetFace(FontFace face);
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    bool IsWrapping() const { return _wrap; }
    void SetWrap(bool wrap);
    /// Shrinks the text (down to `minSize` canvas units) until it fits the box.
    void SetShrinkToFit(bool shrink, float minSize = 12);
    void SetRichText(bool rich);
    void SetLineSpacing(float factor);
    /// A band of `width` canvas units around the glyphs; 0 = none.
    void SetOutline(float width, Color color = Color::Black());
    /// A copy of the glyphs behind them, `offset` canvas units away; a clear colour = none.
    void SetShadow(Vector2 offset, Color color);

    /// The size the text was last drawn at (after shrinking), canvas units; 0 before.
    float GetRenderedFontSize() const;
    /// The drawn text's size, canvas units (0 before it is first drawn).
    Vector2 GetTextSize() const;
    std::size_t GetLineCount() const { return _layout.GetLineCount(); }

    void Build(DrawContext& context, RectTransform& rect) override;
    LayoutSizes MeasureContent(int axis, float width) override;
    void OnComposed(RectTransform& rect) override;

    /// Across all labels: how many times text was laid out for drawing (new pictures made), and
    /// how many text pictures were painted.
    static std::uint64_t GetTextBuildCount();
    static std::uint64_t GetTextPaintCount();

private:
    struct DrawKeyValues {
        std::uint64_t version = 0;
        int pixelSize = 0;
        int wrapWidth = 0;
        int boxWidth = 0;
        int boxHeight = 0;
        friend bool operator==(const DrawKeyValues&, const DrawKeyValues&) = default;
    };
    struct RunPictures {
        Texture glyphs;
        Texture outline;
    };
    float FindCanvasScale() const;
    /// The canvas's text size (1 outside a canvas).
    float FindTextScale() const;
    void Changed();
    void EnsureLayout(const RectTransform& rect, float canvasScale);
    void MakePictures(FontLibrary& fonts);

    std::string _text;
    std::vector<TextSpan> _spans;
    float _fontSize = 32;
    FontFace _face = FontFace::Regular;
    Alignment _alignment = Alignment::MiddleCenter;
    bool _wrap = false;
    bool _shrink = false;
    float _minSize = 12;
    bool _rich = true;
    float _lineSpacing = 1;
    float _outlineWidth = 0;
    Color _outlineColor = Color::Black();
    Vector2 _shadowOffset{0, 0};
    Color _shadowColor = Color::Clear();

    /// Bumped by every change of what the text looks like; keys the caches below.
    std::uint64_t _version = 1;
    // What layout asked for last (the unwrapped size, and the height at a width).
    std::uint64_t _measuredVersion = 0;
    float _measuredScale = 0;
    float _measuredTextScale = 0;
    Vector2 _unwrapped{0, 0};
    float _wrappedWidth = -1;
    float _wrappedHeight = 0;
    // What is drawn.
    DrawKeyValues _drawn;
    TextLayout _layout;
    std::vector<RunPictures> _pictures;
    int _outlinePixels = 0;
    float _drawnScale = 1;  // screen pixels per canvas unit the pictures were made for
    // The element's scale beyond the canvas's, and how many refreshes it has kept still.
    float _restScale = 1;
    float _lastScale = 1;
    int _stillFrames = 0;
};

}  // namespace Mirefold::Engine::UI
