#pragma once

#include "engine/Scene/RendererComponent.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Mirefold::Engine::UI {

/// The root of an interface: its element covers the screen, its children are laid out in canvas
/// units and drawn in screen space above the world, in sibling order (later on top). Canvases draw
/// and take the pointer by `sortingOrder` (higher on top). With `ScaleMode::ScaleWithScreenSize`
/// one canvas unit is `GetScaleFactor()` pixels, chosen from the reference resolution and the
/// match factor: 0 fits the reference width to the screen's, 1 its height, values between blend
/// the two (on a logarithmic scale, so 0.5 is the geometric mean). A resize or a switch to full
/// screen lays the canvas out again at its next refresh. Put it on a root object (or under objects
/// that are not interface elements); a canvas inside another draws as part of that one.
class Canvas final : public RendererComponent {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    /// The scale rule: pixels per canvas unit for `screen` with `reference` and `match`.
    static float ComputeScaleFactor(Vector2 screen, Vector2 reference, float match);

    void SetScaleMode(ScaleMode mode);
    ScaleMode GetScaleMode() const { return _mode; }
    void SetReferenceResolution(Vector2 size);
    Vector2 GetReferenceResolution() const { return _reference; }
    /// 0 = fit the width, 1 = fit the height; clamped to [0, 1].
    void SetMatchWidthOrHeight(float match);
    float GetMatchWidthOrHeight() const { return _match; }
    /// Pixels per unit in `ConstantPixelSize` mode.
    void SetConstantScale(float scale);
    /// The player's text size: every label of the canvas draws at its size times `scale` (clamped
    /// to 0.5..3). Above 1 a label whose grown text would not fit its box shrinks back towards
    /// its own size (never below it), so a layout that fits at 1 still fits. A change lays the
    /// canvas out again at its next refresh.
    void SetTextScale(float scale);
    float GetTextScale() const { return _textScale; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    int GetSortingOrder() const { return sortingOrder; }

    /// Called at a refresh that finds a new screen size, before the new layout (the game's scaler
    /// sets the match factor here).
    std::function<void(int width, int height)> onScreenResized;

    /// Pixels per canvas unit, and the canvas's size in canvas units, as of the last refresh.
    float GetScaleFactor() const { return _scale; }
    Vector2 GetSize() const { return _size; }
    Vector2 GetScreenSize() const { return _screen; }
    RectTransform& GetRect() const;

    /// Lays out what changed and composes every element's screen placement; the interface's input
    /// step and every drawn frame do it, call it to read placements at once. Screen size from the
    /// render system.
    void Refresh();
    /// Drops the composed placements (the end of each frame does it, after destruction): until the
    /// next refresh nothing is composed.
    void ForgetComposition();
    /// The composed elements, in drawing order (valid until the next refresh or the frame's end).
    const std::vector<RectTransform*>& GetDrawOrder() const { return _order; }
    /// The front-most element of this canvas under `screenPoint` whose graphic catches the pointer,
    /// as of the last refresh; null when none.
    RectTransform* Raycast(Vector2 screenPoint) const;
    /// Changes with every compose (elements composed in the last one carry it).
    std::uint64_t GetComposeStamp() const { return _stamp; }
    /// How many layout passes ran (tests and benchmarks).
    std::uint64_t GetLayoutPassCount() const { return _layoutPasses; }
    /// A canvas that is not inside another one's elements.
    bool IsRoot() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Submit(DrawList& list, RenderSystem& system) override;

    /// Drawing layer of the interface: above every world and screen item of the game, below the
    /// full-screen advert panel.
    static constexpr int SortingLayer = 100'000;

private:
    void Compose();
    void ComposeNode(RectTransform& node, const Affine& parent, const Rect* clip, float alpha,
                     bool interactable, bool blocks, bool root);
    void Draw(DrawList& list);

    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _reference{1920, 1080};
    float _match = 0;
    float _constantScale = 1;
    float _textScale = 1;
    bool _settingsChanged = true;
    bool _textScaleChanged = false;

    float _scale = 1;
    Vector2 _size{0, 0};
    Vector2 _screen{0, 0};
    std::vector<RectTransform*> _order;
    std::uint64_t _stamp = 0;
    bool _structureChanged = false;
    std::uint64_t _layoutPasses = 0;
};

}  // namespace Mirefold::Engine::UI
