#pragma once

#include "engine/UI/RectTransform.h"

#include <vector>

namespace Mirefold::Engine::UI {

/// What an element asks of the layout group it sits in, per axis: the least it may get, what it
/// would like, and its share of any space left over (0 = none). Negative values leave the
/// element's own figures (a label's text, a picture's size, a nested group's content) in place.
/// `ignoreLayout` takes the element out of its parent's group: it keeps its own anchors.
class LayoutElement final : public UIComponent {
public:
    void SetIgnoreLayout(bool ignore);
    void SetMinSize(Vector2 size);
    void SetPreferredSize(Vector2 size);
    void SetFlexibleSize(Vector2 weights);
    void SetPreferredWidth(float width) { SetPreferredSize({width, _preferred.y}); }
    void SetPreferredHeight(float height) { SetPreferredSize({_preferred.x, height}); }
    bool IsIgnoringLayout() const { return _ignoreLayout && IsEnabled(); }
    Vector2 GetMinSize() const { return _min; }
    Vector2 GetPreferredSize() const { return _preferred; }
    Vector2 GetFlexibleSize() const { return _flexible; }

private:
    bool _ignoreLayout = false;
    Vector2 _min{-1, -1};
    Vector2 _preferred{-1, -1};
    Vector2 _flexible{-1, -1};
};

/// Sizes its element to its content, per axis: the preferred (or least) size of what is inside
/// (text, a layout group's children). The anchors and pivot still place the box, which grows
/// about its pivot.
class ContentSizeFitter final : public UIComponent {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    void SetHorizontalFit(Fit fit);
    void SetVerticalFit(Fit fit);
    Fit GetHorizontalFit() const { return _horizontal; }
    Fit GetVerticalFit() const { return _vertical; }

private:
    Fit _horizontal = Fit::Unconstrained;
    Fit _vertical = Fit::PreferredSize;
};

/// The sizes an element reports for one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

/// Places the active children of its element (those not ignoring layout) in its box, in sibling
/// order, less the padding; the children's own anchors and anchored positions are then ignored,
/// their scale, rotation and transform offset still apply. With `controlChildWidth/Height` the
/// group sizes the children from what they ask (`LayoutElement`, text, nested groups), else each
/// keeps its size delta; `expandChildWidth/Height` hands left-over space to the children.
class LayoutGroup : public UIComponent {
public:
    void SetPadding(Padding padding);
    void SetSpacing(float spacing);
    void SetChildAlignment(Alignment alignment);
    void SetControlChildSize(bool width, bool height);
    void SetExpandChildren(bool width, bool height);
    Padding GetPadding() const { return _padding; }
    float GetSpacing() const { return _spacing; }
    Alignment GetChildAlignment() const { return _alignment; }

    /// The group's own sizes along `axis` (0 = width, 1 = height; `width` is the box's width when
    /// measuring height).
    virtual LayoutSizes Measure(RectTransform& self, int axis, float width) = 0;
    /// Places the children in `self`'s laid-out box.
    virtual void Arrange(RectTransform& self) = 0;

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

protected:
    /// What a child asks along `axis`, as this group sees it (its own size delta when the group
    /// does not control that axis).
    LayoutSizes ChildSizes(RectTransform& child, int axis, float width) const;
    /// Sets a child's laid-out box: bottom-left corner `origin` in the group's space, `size`.
    static void PlaceChild(RectTransform& child, Vector2 origin, Vector2 size);

    /// Working arrays of one measure or arrangement, kept so that layout allocates nothing once
    /// they have grown (a group never measures or arranges itself from inside its own pass).
    struct Scratch {
        std::vector<RectTransform*> children;
        std::vector<LayoutSizes> sizes;
        std::vector<float> widths, lengths, offsets;
    };
    Scratch _scratch;

    Padding _padding;
    float _spacing = 0;
    Alignment _alignment = Alignment::UpperLeft;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = false;
    bool _expandHeight = false;
};

/// Children in a row (left to right) or a column (top to bottom).
class BoxLayout : public LayoutGroup {
public:
    LayoutSizes Measure(RectTransform& self, int axis, float width) override;
    void Arrange(RectTransform& self) override;

protected:
    explicit BoxLayout(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class HorizontalLayout final : public BoxLayout {
public:
    HorizontalLayout() : BoxLayout(false) {}
};

class VerticalLayout final : public BoxLayout {
public:
    VerticalLayout() : BoxLayout(true) {}
};

/// Children in cells of one size, row by row from the top-left: a fixed number of columns or of
/// rows, or as many columns as fit the width.
class GridLayout final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    void SetCellSize(Vector2 size);
    void SetCellSpacing(Vector2 spacing);
    void SetConstraint(Constraint constraint, int count = 1);
    Vector2 GetCellSize() const { return _cell; }

    LayoutSizes Measure(RectTransform& self, int axis, float width) override;
    void Arrange(RectTransform& self) override;

private:
    int ColumnsFor(float width, int count) const;

    Vector2 _cell{100, 100};
    Vector2 _cellSpacing{0, 0};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 1;
};

/// Runs layout over an element tree: sizes from the anchors, fitters and groups, lazily (only the
/// dirty branches), measuring preferred sizes at most once per element and pass.
class LayoutPass {
public:
    /// Lays out `root` (a canvas's element) at `size`; `force` lays out everything.
    static void Run(RectTransform& root, Vector2 size, Canvas* canvas, bool force);
    /// The sizes `element` reports along `axis` (0 = width, 1 = height for `width`).
    static LayoutSizes Measure(RectTransform& element, int axis, float width);
    /// The active children of `parent` that take part in its layout group, in order.
    template <class F>
    static void ForEachLayoutChild(const RectTransform& parent, F&& visit);

    /// A fingerprint of `node`'s children and their activity, to notice changes nobody reported.
    static std::uint64_t ChildStamp(const RectTransform& node);

private:
    static void LayoutNode(RectTransform& node, Vector2 parentSize, bool full);
    static void ComputeOwnBox(RectTransform& node, Vector2 parentSize);
    static std::uint32_t s_pass;
    static Canvas* s_canvas;
};

}  // namespace Mirefold::Engine::UI

#include "engine/Core/SceneObject.h"

namespace Mirefold::Engine::UI {

template <class F>
void LayoutPass::ForEachLayoutChild(const RectTransform& parent, F&& visit) {
    const SceneObject* object = parent.GetSceneObject();
    if (!object) return;
    for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
        SceneObject* child = object->GetChild(i);
        if (!child->IsActiveSelf() || child->IsMarkedForDestroy()) continue;
        RectTransform* rect = RectTransform::Of(child);
        if (!rect) continue;
        const LayoutElement* element = rect->GetLayoutElement();
        if (element && element->IsIgnoringLayout()) continue;
        visit(*rect);
    }
}

}  // namespace Mirefold::Engine::UI
