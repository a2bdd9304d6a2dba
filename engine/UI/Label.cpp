/*
 * Lays out styled text, turns each run into lazily painted pictures and draws those as textured
 * rectangles. Setters that alter the text's shape go through Changed, which raises a version
 * number that both the measuring cache and the drawing cache compare against. MeasureContent
 * serves layout at the canvas's scale alone, while Build calls EnsureLayout, which also counts the
 * element's scale at rest and rebuilds layout and pictures only when its key differs. OnComposed
 * watches the element's scale and moves the rest scale once it has settled, which the next Build
 * picks up.
 */
#include "engine/UI/Label.h"

#include "engine/Core/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UISystem.h"

#include <atomic>
#include <cmath>

namespace Mirefold::Engine::UI {
namespace {

using Pixels = Mirefold::Engine::Image;

std::uint64_t s_builds = 0;
// Counted inside the paint callback, whichever thread runs it, hence atomic; `s_builds` is only
// raised by EnsureLayout.
std::atomic<std::uint64_t> s_paints{0};

/// A picture of `text` painted when a renderer first needs it, `width` × `height` pixels (the
/// measured size; the painted one is fitted to it), grown by `outline` on every side for outlines.
Texture PaintLater(std::shared_ptr<const Font> font, std::string text, int width, int height, int outline) {
    const int w = width + 2 * outline, h = height + 2 * outline;
    // The callback owns its text and shares the font, so it can still paint after the label has
    // changed or gone.
    return Texture::Lazy(w, h, [font = std::move(font), text = std::move(text), w, h, outline] {
        ++s_paints;
        Pixels painted = font ? font->Render(text, 0, outline, 0) : Pixels();
        if (painted.GetWidth() == w && painted.GetHeight() == h) return painted;
        // The texture's size was promised before painting, so a picture of another size, or the
        // empty one of a missing font, is drawn into one of exactly `w` × `h`.
        Pixels fitted(w, h);
        fitted.Draw(painted, 0, 0);
        return fitted;
    });
}

// At least one pixel, so a tiny size never vanishes: 32 units at scale 1.5 give 48 pixels, and an
// outline of 0.3 at scale 1 still gives 1.
int ToPixels(float size, float scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

}  // namespace

std::uint64_t Label::GetTextBuildCount() {
    return s_builds;
}

std::uint64_t Label::GetTextPaintCount() {
    return s_paints.load();
}

// Does no layout itself: the new version makes the next measure and the next draw redo theirs.
// Every setter that alters spans, size or line breaking has to end here, or the old pictures stay.
void Label::Changed() {
    ++_version;
    _spans = ParseRichText(_text, _face, _rich);
    MarkLayoutDirty();
}

void Label::SetText(std::string_view text) {
    if (text == _text) return;
    _text = std::string(text);
    Changed();
}

std::string Label::GetPlainText() const {
    std::string plain;
    for (const TextSpan& span : _spans) plain += span.text;
    return plain;
}

void Label::SetFontSize(float size) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(size > 0) || size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Label::SetFace(FontFace face) {
    if (face == _face) return;
    _face = face;
    Changed();
}

void Label::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Changed();
}

void Label::SetShrinkToFit(bool shrink, float minSize) {
    if (shrink == _shrink && minSize == _minSize) return;
    _shrink = shrink;
    _minSize = std::max(minSize, 1.0f);
    Changed();
}

void Label::SetRichText(bool rich) {
    if (rich == _rich) return;
    _rich = rich;
    Changed();
}

void Label::SetLineSpacing(float factor) {
    if (!(factor > 0) || factor == _lineSpacing) return;
    _lineSpacing = factor;
    Changed();
}

void Label::SetOutline(float width, Color color) {
    // The colour is only a tint applied while drawing, so it is stored without a rebuild; a new
    // width needs new pictures.
    _outlineColor = color;
    width = std::max(width, 0.0f);
    if (width == _outlineWidth) return;
    _outlineWidth = width;
    Changed();
}

void Label::SetShadow(Vector2 offset, Color color) {
    _shadowOffset = offset;
    _shadowColor = color;
}

float Label::GetRenderedFontSize() const {
    // Back from pixels to canvas units: 48 pixels drawn at scale 1.5 are a size of 32.
    return _layout.pixelSize > 0 ? static_cast<float>(_layout.pixelSize) / _drawnScale : 0.0f;
}

Vector2 Label::GetTextSize() const {
    return {static_cast<float>(_layout.width) / _drawnScale,
            static_cast<float>(_layout.height) / _drawnScale};
}

float Label::FindTextScale() const {
    const RectTransform* rect = GetRect();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) canvas = GetComponentInParent<Canvas>();
    return canvas ? canvas->GetTextScale() : 1.0f;
}

float Label::FindCanvasScale() const {
    const RectTransform* rect = GetRect();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) canvas = GetComponentInParent<Canvas>();
    return canvas ? canvas->GetScaleFactor() : 1.0f;
}

LayoutSizes Label::MeasureContent(int axis, float width) {
    const float scale = FindCanvasScale();
    FontLibrary& fonts = UISystem::Get().GetFonts();
    const float textScale = FindTextScale();
    const int pixels = ToPixels(_fontSize * textScale, scale);
    const float outline = 2 * _outlineWidth;
    // The unwrapped size is kept per version, canvas scale and text scale. The element's own scale
    // is left out, so animating it doesn't disturb the layout.
    if (_measuredVersion != _version || _measuredScale != scale || _measuredTextScale != textScale) {
        const TextLayout layout = LayOutText(fonts, _spans, _face, pixels, 0, _lineSpacing);
        _unwrapped = {layout.width / scale, layout.height / scale};
        // No real width matches -1, so the height is worked out afresh at the next wrapped
        // request.
        _wrappedWidth = -1;
        _measuredVersion = _version;
        _measuredScale = scale;
        _measuredTextScale = textScale;
    }
    if (axis == 0) return {0, _spans.empty() ? 0 : _unwrapped.x + outline, 0};
    // Text that fits on its unwrapped lines needs no second layout pass.
    if (!_wrap || width <= 0 || width >= _unwrapped.x + outline)
        return {0, _spans.empty() ? 0 : _unwrapped.y + outline, 0};
    if (width != _wrappedWidth) {
        // The 0.01 absorbs float error: a width that comes out as 199.999 pixels counts as 200
        // instead of wrapping a word too early.
        const int wrap = std::max(1, static_cast<int>(std::floor((width - outline) * scale + 0.01f)));
        const TextLayout layout = LayOutText(fonts, _spans, _face, pixels, wrap, _lineSpacing);
        _wrappedWidth = width;
        _wrappedHeight = layout.height / scale;
    }
    return {0, _wrappedHeight + outline, 0};
}

void Label::EnsureLayout(const RectTransform& rect, float canvasScale) {
    const float scale = canvasScale * _restScale;
    const Vector2 box = rect.GetSize();
    // Holds just what the drawing depends on. The wrap width and the box stay 0 unless wrapping or
    // fitting is on, so resizing the box of a plain label makes no new pictures.
    DrawKeyValues key;
    key.version = _version;
    key.pixelSize = ToPixels(_fontSize * FindTextScale(), scale);
    // Text grown by the player's text size gives way to its box, down to its own size at most.
    const bool fitGrown = key.pixelSize > ToPixels(_fontSize, scale);
    const bool fit = _shrink || fitGrown;
    const int outline = _outlineWidth > 0 ? ToPixels(_outlineWidth, scale) : 0;
    if (_wrap) key.wrapWidth = std::max(1, static_cast<int>(std::floor(box.x * scale + 0.01f)) - 2 * outline);
    if (fit) {
        key.boxWidth = static_cast<int>(std::lround(box.x * scale));
        key.boxHeight = static_cast<int>(std::lround(box.y * scale));
    }
    // The usual way out, as this runs on every Build.
    if (key == _drawn) return;
    _drawn = key;
    _drawnScale = scale;
    _outlinePixels = outline;

    FontLibrary& fonts = UISystem::Get().GetFonts();
    TextLayout layout = LayOutText(fonts, _spans, _face, key.pixelSize, key.wrapWidth, _lineSpacing);
    if (fit) {
        const float w = static_cast<float>(key.boxWidth - 2 * outline),
                    h = static_cast<float>(key.boxHeight - 2 * outline);
        auto fits = [&](const TextLayout& l) { return l.width <= w + 0.5f && l.height <= h + 0.5f; };
        // The floor for shrinking: `_minSize` when shrinking was asked for, otherwise the font
        // size without the player's text scale. It never exceeds the starting size, so a label
        // smaller than its minimum is not enlarged.
        const int least = std::min(key.pixelSize, ToPixels(_shrink ? _minSize : _fontSize, scale));
        if (!fits(layout) && layout.width > 0 && layout.height > 0) {
            // Start from the proportional guess and step down until it fits.
            const float ratio =
                std::min(w / static_cast<float>(layout.width), h / static_cast<float>(layout.height));
            // Text 300 wide in a space of 150 goes from 48 pixels straight to 24. The upper bound
            // keeps the guess below the size that just failed.
            int pixels = std::clamp(static_cast<int>(std::floor(key.pixelSize * std::max(ratio, 0.0f))),
                                    least, std::max(least, key.pixelSize - 1));
            // Rounding and new line breaks can make the guess miss, so it steps down by a
            // sixteenth, at least one pixel: 64, 60, 57. It ends at `least` at the latest, and
            // that layout is kept even if it still overflows.
            for (;;) {
                layout = LayOutText(fonts, _spans, _face, pixels, key.wrapWidth, _lineSpacing);
                if (fits(layout) || pixels <= least) break;
                pixels = std::max(least, pixels - std::max(1, pixels / 16));
            }
        }
    }
    _layout = std::move(layout);
    // Reads `_layout` and `_outlinePixels`, so both must be set first.
    MakePictures(fonts);
    ++s_builds;
}

void Label::MakePictures(FontLibrary& fonts) {
    _pictures.clear();
    // One entry per run, in the same order, because Build pairs them by index. Runs without size
    // keep invalid textures, which Build skips.
    _pictures.resize(_layout.runs.size());
    for (std::size_t i = 0; i < _layout.runs.size(); ++i) {
        const TextRun& run = _layout.runs[i];
        if (run.width <= 0 || _layout.lineHeight <= 0) continue;
        // Takes the size from the layout, which may have been shrunk, not from the font size asked
        // for.
        auto font = fonts.Get(run.face, _layout.pixelSize);
        _pictures[i].glyphs = PaintLater(font, run.text, run.width, _layout.lineHeight, 0);
        if (_outlinePixels > 0)
            _pictures[i].outline = PaintLater(font, run.text, run.width, _layout.lineHeight, _outlinePixels);
    }
}

void Label::Build(DrawContext& context, RectTransform& rect) {
    EnsureLayout(rect, context.canvasScale);
    if (_layout.runs.empty()) return;
    const float unit = 1.0f / _drawnScale;  // canvas units per text pixel
    const Rect box = rect.GetLocalRect();
    const Vector2 align = AlignmentFraction(_alignment);
    const float outline = _outlinePixels * unit;
    const float blockHeight = _layout.height * unit;
    // y goes up, so this is the upper edge of the text block. With a box 100 high from 0, a block
    // of 40 and a fraction of 0.5, it is 30 + 40 = 70.
    const float top = box.y + (box.height - blockHeight) * align.y + blockHeight;
    const Affine& m = rect.GetScreenMatrix();
    // Drawn at the pixels it was painted at: lay every picture on whole pixels so it stays crisp.
    const bool snap = m.IsAxisAligned() && m.a > 0 && m.d > 0 &&
                      std::abs(m.a - _drawnScale) < 0.01f * _drawnScale &&
                      std::abs(m.d - _drawnScale) < 0.01f * _drawnScale;
    UIMesh& mesh = context.mesh;

    // The rectangle of a run in canvas units, each line aligned by its own width. `grow` widens it
    // on every side to match the outlined picture, which keeps the glyphs of both pictures in the
    // same place.
    auto runBox = [&](const TextRun& run, float grow, Vector2 shift) {
        const float lineWidth =
            static_cast<float>(_layout.lineWidths[static_cast<std::size_t>(run.line)]) * unit;
        float x = box.x + (box.width - lineWidth) * align.x + run.x * unit - grow + shift.x;
        float y1 = top - static_cast<float>(run.line * _layout.lineAdvance) * unit + grow + shift.y;
        if (snap) {
            // Shifts the top-left corner by at most half a screen pixel, converted back to local
            // units: a corner at 10.3 moves by -0.3 / m.a.
            const Vector2 corner = m.Apply({x, y1});
            x += (std::round(corner.x) - corner.x) / m.a;
            y1 += (std::round(corner.y) - corner.y) / m.d;
        }
        const float w = run.width * unit + 2 * grow;
        const float h = _layout.lineHeight * unit + 2 * grow;
        return Rect{x, y1 - h, w, h};
    };
    auto tintOf = [&](const TextRun& run) {
        // A style tag's colour replaces the tint's colour but keeps its alpha, so coloured parts
        // fade along with the rest.
        if (!run.hasColor) return context.tint;
        return Color(run.color.r, run.color.g, run.color.b, run.color.a * context.tint.a);
    };

    // Shadow, outline and glyphs are separate passes over all runs, so every outline is added
    // before any glyphs and can't be laid over a neighbouring run's letters.
    if (_shadowColor.a > 0) {
        const Color shadow = _shadowColor.WithAlpha(_shadowColor.a * context.tint.a);
        mesh.SetTint(shadow);
        for (std::size_t i = 0; i < _layout.runs.size(); ++i) {
            const RunPictures& pictures = _pictures[i];
            const bool outlined = pictures.outline.IsValid();
            // With an outline the shadow is cast by the wider picture, so it matches the shape of
            // the whole text.
            const Texture& texture = outlined ? pictures.outline : pictures.glyphs;
            if (!texture.IsValid()) continue;
            mesh.AddRect(runBox(_layout.runs[i], outlined ? outline : 0, _shadowOffset), {0, 1}, {1, 0});
            // Each run has its own texture, so the mesh is flushed per run.
            mesh.Flush(context.list, context.key, texture);
        }
    }
    if (_outlinePixels > 0) {
        mesh.SetTint(_outlineColor.WithAlpha(_outlineColor.a * context.tint.a));
        for (std::size_t i = 0; i < _layout.runs.size(); ++i) {
            if (!_pictures[i].outline.IsValid()) continue;
            mesh.AddRect(runBox(_layout.runs[i], outline, {0, 0}), {0, 1}, {1, 0});
            mesh.Flush(context.list, context.key, _pictures[i].outline);
        }
    }
    for (std::size_t i = 0; i < _layout.runs.size(); ++i) {
        if (!_pictures[i].glyphs.IsValid()) continue;
        mesh.SetTint(tintOf(_layout.runs[i]));
        mesh.AddRect(runBox(_layout.runs[i], 0, {0, 0}), {0, 1}, {1, 0});
        mesh.Flush(context.list, context.key, _pictures[i].glyphs);
    }
    // The mesh is shared and arrived with the element's tint, so that is put back.
    mesh.SetTint(context.tint);
}

void Label::OnComposed(RectTransform& rect) {
    const Canvas* canvas = rect.GetCanvas();
    const float canvasScale = canvas ? canvas->GetScaleFactor() : 1.0f;
    // Dividing by the canvas's scale leaves the element's share, including that of its parents.
    const float scale = rect.GetScreenMatrix().GetUniformScale() / canvasScale;
    // An element scaled to almost nothing, as when popping in, must not have its text repainted at
    // that size. The test also catches the result of a canvas scale of 0.
    if (!std::isfinite(scale) || scale < 0.05f) {
        _stillFrames = 0;
        return;
    }
    // Counts refreshes in a row in which the scale moved by no more than 0.2 percent. After three,
    // a scale over 10 percent away from the rest scale is adopted: settling at 1.5 repaints
    // 32-unit text at 48 pixels, while 1.05 just stretches the pictures. Beyond the limit of 4 the
    // same value is set again, which leaves the key unchanged and causes no rebuild.
    _stillFrames = std::abs(scale - _lastScale) <= 0.002f * scale ? _stillFrames + 1 : 0;
    _lastScale = scale;
    // Painted again only for a lasting change of scale, not for every step of an animation.
    if (_stillFrames >= 3 && std::abs(scale - _restScale) > 0.1f * _restScale)
        _restScale = std::clamp(scale, 0.25f, 4.0f);
}

}  // namespace Mirefold::Engine::UI
