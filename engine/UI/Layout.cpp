/*
 * Computes boxes for a tree of UI elements from the top down, re-laying only dirty branches unless
 * forced. A run walks the nodes; each one not placed by its parent's group gets a box from its
 * anchors and fitter, then its own group arranges the children before the walk descends into them.
 * Groups ask children for least, preferred and flexible sizes through a recursive measure, whose
 * results are cached on the elements and stamped with a shared pass number. Width is settled
 * before height throughout, since heights may depend on it. Setters only store a value and mark
 * layout dirty.
 */
#include "engine/UI/Layout.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

#include <cmath>

namespace Mirefold::Engine::UI {

// Stamp for the sizes cached on elements: a cached figure counts only while its element carries
// the current number, so raising this drops every cache at once.
std::uint32_t LayoutPass::s_pass = 1;
// Set only for the duration of Run, which hands it to each node visited; null in between.
Canvas* LayoutPass::s_canvas = nullptr;

namespace {

// True while Run is walking the tree; it tells Measure whether cached sizes may be reused.
bool s_inPass = false;

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// ---- LayoutElement, ContentSizeFitter -------------------------------------------------------

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (_ignoreLayout == ignore) return;
    _ignoreLayout = ignore;
    if (RectTransform* rect = GetRect()) {
        rect->MarkLayoutDirty();
        if (RectTransform* parent = rect->GetParentRect()) parent->MarkLayoutDirty();
    }
}

void LayoutElement::SetMinSize(Vector2 size) {
    _min = size;
    MarkLayoutDirty();
}

void LayoutElement::SetPreferredSize(Vector2 size) {
    _preferred = size;
    MarkLayoutDirty();
}

void LayoutElement::SetFlexibleSize(Vector2 weights) {
    _flexible = weights;
    MarkLayoutDirty();
}

void ContentSizeFitter::SetHorizontalFit(Fit fit) {
    _horizontal = fit;
    MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(Fit fit) {
    _vertical = fit;
    MarkLayoutDirty();
}

// ---- LayoutGroup ----------------------------------------------------------------------------

void LayoutGroup::SetPadding(Padding padding) {
    _padding = padding;
    MarkLayoutDirty();
}

void LayoutGroup::SetSpacing(float spacing) {
    _spacing = spacing;
    MarkLayoutDirty();
}

void LayoutGroup::SetChildAlignment(Alignment alignment) {
    _alignment = alignment;
    MarkLayoutDirty();
}

void LayoutGroup::SetControlChildSize(bool width, bool height) {
    _controlWidth = width;
    _controlHeight = height;
    MarkLayoutDirty();
}

void LayoutGroup::SetExpandChildren(bool width, bool height) {
    _expandWidth = width;
    _expandHeight = height;
    MarkLayoutDirty();
}

// The two axes are decided independently. `width` matters only when asking for a height, so
// callers pass 0 for axis 0.
LayoutSizes LayoutGroup::ChildSizes(RectTransform& child, int axis, float width) const {
    const bool control = axis == 0 ? _controlWidth : _controlHeight;
    const bool expand = axis == 0 ? _expandWidth : _expandHeight;
    LayoutSizes sizes;
    if (control) {
        sizes = LayoutPass::Measure(child, axis, width);
    } else {
        const ContentSizeFitter* fitter = child.GetFitter();
        const auto fit = !fitter ? ContentSizeFitter::Fit::Unconstrained
                                 : (axis == 0 ? fitter->GetHorizontalFit() : fitter->GetVerticalFit());
        // With no fitter on this axis the size delta is both least and preferred size, so
        // Distribute can neither shrink nor stretch the child below or above it unless it is given
        // a weight.
        if (fit == ContentSizeFitter::Fit::Unconstrained) {
            sizes.min = sizes.preferred = Axis(child.GetSizeDelta(), axis);
        } else {
            // A fitter still rules an axis the group leaves alone: the child's measured content
            // replaces its size delta, as it would outside a group.
            const LayoutSizes own = LayoutPass::Measure(child, axis, width);
            sizes.min = sizes.preferred = fit == ContentSizeFitter::Fit::MinSize ? own.min : own.preferred;
        }
        sizes.flexible = 0;
    }
    // Expanding gives every child a weight of at least 1, even one whose size is not controlled.
    // Such a child's slot then grows while the child itself does not, and BoxLayout::Arrange
    // aligns it inside the slot.
    if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

// Marking the child driven keeps LayoutNode from replacing this box with one computed from the
// child's anchors. The reference stored is the pivot's position: origin 10, width 100 and pivot
// 0.5 give 60.
void LayoutGroup::PlaceChild(RectTransform& child, Vector2 origin, Vector2 size) {
    child._driven = true;
    child._size = size;
    child._anchorReference = {origin.x + size.x * child._pivot.x, origin.y + size.y * child._pivot.y};
}

// ---- BoxLayout ------------------------------------------------------------------------------

namespace {

/// Sizes and start offsets of children along the group's main axis in `available` units, the
/// standard way: between least and preferred sizes when space is short, then shares of the rest
/// by flexible weight; without any weight the row is aligned by `alignment` (0 start, 1 end).
template <class Sizes>
void Distribute(const Sizes& sizes, std::size_t count, float available, float spacing, float alignment,
                float* outSize, float* outOffset) {
    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    for (std::size_t i = 0; i < count; ++i) {
        totalMin += sizes[i].min;
        totalPreferred += sizes[i].preferred;
        totalFlexible += sizes[i].flexible;
    }
    // Gaps lie only between children, so three children have two and a single child has none.
    const float gaps = count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f;
    const float room = available - gaps;
    float lerp = 1;
    // Every child moves the same fraction of the way from least to preferred. With least sizes 20
    // and 40, preferred 60 and 80, 110 available and spacing 10, room is 100 and the fraction (100
    // - 60) / (140 - 60) = 0.5, giving 40 and 60. Below the total of least sizes the fraction
    // stays 0 and the children overrun the end. Equal totals take 1, which avoids dividing by
    // zero.
    if (room < totalPreferred)
        lerp = totalPreferred > totalMin
                   ? std::clamp((room - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
                   : 1.0f;
    // Preferred sizes are granted first and only the excess is shared. Room 200 with preferred 60
    // and 80 and weights 1 and 2 leaves 60, or 20 per unit of weight, giving 80 and 120.
    const float perFlexible =
        room > totalPreferred && totalFlexible > 0 ? (room - totalPreferred) / totalFlexible : 0;
    float used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        outSize[i] =
            sizes[i].min + (sizes[i].preferred - sizes[i].min) * lerp + sizes[i].flexible * perFlexible;
        used += outSize[i];
    }
    // Weighted children absorb the excess, so nothing is left to align. An overfull row starts at
    // 0 whatever its alignment.
    float position = totalFlexible > 0 ? 0.0f : std::max(room - used, 0.0f) * alignment;
    for (std::size_t i = 0; i < count; ++i) {
        outOffset[i] = position;
        position += outSize[i] + spacing;
    }
}

}  // namespace

// Along the main axis the children's figures add up, with gaps; across it the largest child
// decides. Padding is added to least and preferred sizes but not to the weight.
LayoutSizes BoxLayout::Measure(RectTransform& self, int axis, float width) {
    const int main = _vertical ? 1 : 0;
    const float padding = axis == 0 ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    const float innerWidth = std::max(width - _padding.left - _padding.right, 0.0f);
    LayoutSizes total;
    int count = 0;
    // The widths children get, for measuring their heights.
    std::vector<RectTransform*>& children = _scratch.children;
    // Measuring a child that has its own group fills that group's scratch, not this one, so the
    // list survives the recursion below.
    children.clear();
    LayoutPass::ForEachLayoutChild(self, [&](RectTransform& child) { children.push_back(&child); });
    if (axis == 1 && !_vertical) {
        // Heights in a row depend on the widths the row hands out.
        std::vector<LayoutSizes>& widths = _scratch.sizes;
        widths.clear();
        for (RectTransform* c : children) widths.push_back(ChildSizes(*c, 0, 0));
        _scratch.lengths.assign(children.size(), 0.0f);
        _scratch.offsets.assign(children.size(), 0.0f);
        // The same split as in Arrange, so heights are measured for the widths children will
        // receive. Alignment is passed as 0 because only the lengths are read here.
        Distribute(widths, children.size(), innerWidth, _spacing, 0, _scratch.lengths.data(),
                   _scratch.offsets.data());
        for (std::size_t i = 0; i < children.size(); ++i) {
            // A child whose width is not controlled keeps its own width even when its slot is
            // wider.
            const float w = _controlWidth ? _scratch.lengths[i] : widths[i].preferred;
            const LayoutSizes s = ChildSizes(*children[i], 1, w);
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
        count = static_cast<int>(children.size());
    } else {
        for (RectTransform* c : children) {
            // In a column each child has the whole inner width when the group controls it,
            // otherwise its own; a width measure needs no width and passes 0.
            const float w = axis == 1 ? (_controlWidth ? innerWidth : ChildSizes(*c, 0, 0).preferred) : 0;
            const LayoutSizes s = ChildSizes(*c, axis, w);
            if (axis == main) {
                total.min += s.min;
                total.preferred += s.preferred;
                total.flexible += s.flexible;
            } else {
                total.min = std::max(total.min, s.min);
                total.preferred = std::max(total.preferred, s.preferred);
                total.flexible = std::max(total.flexible, s.flexible);
            }
            ++count;
        }
        if (axis == main && count > 1) {
            total.min += _spacing * static_cast<float>(count - 1);
            total.preferred += _spacing * static_cast<float>(count - 1);
        }
    }
    total.min += padding;
    total.preferred += padding;
    return total;
}

// Works in distances from the top-left of the padded box and turns them into bottom-left origins
// only at the end. The box must already have its final size, since all the room is derived from
// it.
void BoxLayout::Arrange(RectTransform& self) {
    const Vector2 box = self.GetSize();
    const Vector2 inner{std::max(box.x - _padding.left - _padding.right, 0.0f),
                        std::max(box.y - _padding.top - _padding.bottom, 0.0f)};
    // The vertical fraction counts upwards from the bottom, hence the flip to measure from the
    // top.
    const Vector2 align = AlignmentFraction(_alignment);
    // Along each axis from the inner box's start: left for x, top for y.
    const float mainAlign = _vertical ? 1.0f - align.y : align.x;
    const float crossAlign = _vertical ? align.x : 1.0f - align.y;

    std::vector<RectTransform*>& children = _scratch.children;
    children.clear();
    LayoutPass::ForEachLayoutChild(self, [&](RectTransform& child) { children.push_back(&child); });
    if (children.empty()) return;
    const int main = _vertical ? 1 : 0;
    const bool controlMain = _vertical ? _controlHeight : _controlWidth;
    const bool controlCross = _vertical ? _controlWidth : _controlHeight;
    const float mainRoom = _vertical ? inner.y : inner.x;
    const float crossRoom = _vertical ? inner.x : inner.y;

    // Widths first: a column's children get theirs from the cross axis, a row's from the main.
    std::vector<float>& widths = _scratch.widths;
    widths.assign(children.size(), 0.0f);
    // A column needs these before its main sizes, because each child's height is asked for at its
    // width. A row leaves them at 0 and does not read them.
    if (_vertical) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const LayoutSizes s = ChildSizes(*children[i], 0, 0);
            // A controlled child stops at its preferred width unless it has a weight, which lets
            // it fill the column: with 300 inside, least 50 and preferred 120 it gets 120, or 300
            // with a weight.
            widths[i] = controlCross ? std::clamp(inner.x, s.min, s.flexible > 0 ? inner.x : s.preferred)
                                     : s.preferred;
        }
    }
    std::vector<LayoutSizes>& mainSizes = _scratch.sizes;
    mainSizes.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i)
        mainSizes[i] = ChildSizes(*children[i], main, main == 1 ? widths[i] : 0);
    std::vector<float>& slots = _scratch.lengths;
    std::vector<float>& offsets = _scratch.offsets;
    slots.assign(children.size(), 0.0f);
    offsets.assign(children.size(), 0.0f);
    Distribute(mainSizes, children.size(), mainRoom, _spacing, mainAlign, slots.data(), offsets.data());

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        // A child that keeps its own size sits in its slot by the alignment.
        const float mainSize = controlMain ? slots[i] : mainSizes[i].preferred;
        // Equal to the slot's offset when the size is controlled. Otherwise a 60 wide child in a
        // 100 wide slot, centred, moves 20 further in.
        const float mainOffset = offsets[i] + (slots[i] - mainSize) * mainAlign;
        float crossSize;
        if (_vertical) {
            crossSize = widths[i];
        } else {
            // A row's heights can be asked for only now, once the child's final width is known.
            const LayoutSizes s = ChildSizes(child, 1, mainSize);
            crossSize = controlCross ? std::clamp(inner.y, s.min, s.flexible > 0 ? inner.y : s.preferred)
                                     : s.preferred;
        }
        // Negative when the child is larger than the room: 140 in 100, centred, gives -20, so it
        // overhangs both sides equally.
        const float crossOffset = (crossRoom - crossSize) * crossAlign;
        Vector2 origin, size;
        if (_vertical) {
            size = {crossSize, mainSize};
            // Turns a distance from the top into a bottom edge. In a box 200 high with top padding
            // 10, a child 40 high at offset 30 gets y = 120, so its top edge lies at 160, 40 below
            // the box's top.
            origin = {_padding.left + crossOffset, box.y - _padding.top - mainOffset - mainSize};
        } else {
            size = {mainSize, crossSize};
            origin = {_padding.left + mainOffset, box.y - _padding.top - crossOffset - crossSize};
        }
        PlaceChild(child, origin, size);
    }
}

// ---- GridLayout -----------------------------------------------------------------------------

void GridLayout::SetCellSize(Vector2 size) {
    _cell = size;
    MarkLayoutDirty();
}

void GridLayout::SetCellSpacing(Vector2 spacing) {
    _cellSpacing = spacing;
    MarkLayoutDirty();
}

void GridLayout::SetConstraint(Constraint constraint, int count) {
    _constraint = constraint;
    // At least 1, because ColumnsFor divides by it when the rows are fixed.
    _constraintCount = std::max(count, 1);
    MarkLayoutDirty();
}

// `width` is read only under the flexible constraint, so the fixed ones may pass 0. A fixed column
// count can exceed `count`; callers that need the used width cap it themselves.
int GridLayout::ColumnsFor(float width, int count) const {
    if (count <= 0) return 1;
    switch (_constraint) {
        case Constraint::FixedColumnCount:
            return _constraintCount;
        case Constraint::FixedRowCount:
            // Division rounded up: 7 children in 3 rows need 3 columns.
            return std::max(1, (count + _constraintCount - 1) / _constraintCount);
        case Constraint::Flexible:
            break;
    }
    const float inner = width - _padding.left - _padding.right;
    // A row of n cells has n - 1 gaps, so one more gap is added to the width to make every column
    // cost a cell plus a gap. Inner width 320 with cells of 100 and gaps of 10 gives 330 / 110 =
    // 3. The small addend keeps an exact fit from being rounded down to one column fewer.
    const int fit =
        static_cast<int>(std::floor((inner + _cellSpacing.x + 0.001f) / (_cell.x + _cellSpacing.x)));
    // One column remains even when the width is too small for a cell.
    return std::clamp(fit, 1, count);
}

LayoutSizes GridLayout::Measure(RectTransform& self, int axis, float width) {
    int count = 0;
    LayoutPass::ForEachLayoutChild(self, [&](RectTransform&) { ++count; });
    LayoutSizes sizes;
    if (axis == 0) {
        // With no width to go by, a flexible grid prefers a roughly square shape: 10 children ask
        // for 4 columns, while its least width is a single column. A fixed grid reports the same
        // least and preferred width. An empty grid still asks for one cell's width.
        int columns = _constraint == Constraint::Flexible
                          ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(count, 1)))))
                          : ColumnsFor(0, count);
        columns = std::min(columns, std::max(count, 1));
        const float minColumns = _constraint == Constraint::Flexible ? 1.0f : static_cast<float>(columns);
        auto span = [&](float n) { return n * _cell.x + std::max(n - 1, 0.0f) * _cellSpacing.x; };
        sizes.min = _padding.left + _padding.right + span(minColumns);
        sizes.preferred = _padding.left + _padding.right + span(static_cast<float>(columns));
    } else {
        // The height follows from the columns that fit `width`. Without children there are no
        // rows, and only the padding remains.
        const int columns = ColumnsFor(width, count);
        const int rows = count > 0 ? (count + columns - 1) / columns : 0;
        const float h = rows * _cell.y + std::max(rows - 1, 0) * _cellSpacing.y;
        sizes.min = sizes.preferred = _padding.top + _padding.bottom + h;
    }
    return sizes;
}

void GridLayout::Arrange(RectTransform& self) {
    std::vector<RectTransform*>& children = _scratch.children;
    children.clear();
    LayoutPass::ForEachLayoutChild(self, [&](RectTransform& child) { children.push_back(&child); });
    if (children.empty()) return;
    const Vector2 box = self.GetSize();
    const int count = static_cast<int>(children.size());
    // Capped so that columns without a child do not count towards the used width, which would
    // shift the alignment.
    const int columns = std::min(ColumnsFor(box.x, count), count);
    const int rows = (count + columns - 1) / columns;
    const float usedW = columns * _cell.x + (columns - 1) * _cellSpacing.x;
    const float usedH = rows * _cell.y + (rows - 1) * _cellSpacing.y;
    const Vector2 align = AlignmentFraction(_alignment);
    const float innerW = box.x - _padding.left - _padding.right;
    const float innerH = box.y - _padding.top - _padding.bottom;
    // The block of cells is aligned as a whole, so an incomplete last row starts at the same left
    // edge as the others.
    const float startX = _padding.left + (innerW - usedW) * align.x;
    const float startTop = _padding.top + (innerH - usedH) * (1.0f - align.y);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        const float x = startX + column * (_cell.x + _cellSpacing.x);
        const float top = startTop + row * (_cell.y + _cellSpacing.y);
        // Each child gets the cell size, whatever it asks for or the control flags say.
        PlaceChild(*children[static_cast<std::size_t>(i)], {x, box.y - top - _cell.y}, _cell);
    }
}

// ---- LayoutPass -----------------------------------------------------------------------------

LayoutSizes LayoutPass::Measure(RectTransform& element, int axis, float width) {
    // A new number on each call makes the check below miss, so sizes are computed afresh.
    if (!s_inPass) ++s_pass;  // outside a pass nothing cached may be trusted
    if (element._measurePass == s_pass) {
        if (axis == 0 && element._measuredWidth)
            return {element._measured[0], element._measured[1], element._measured[2]};
        // A height holds only for the width it was measured at; asking with another width measures
        // again and replaces it.
        if (axis == 1 && element._measuredHeight && element._measuredForWidth == width)
            return {element._measured[3], element._measured[4], element._measured[5]};
    } else {
        element._measurePass = s_pass;
        // The first visit in a pass drops both axes, since they share one stamp; otherwise a stale
        // height would pass as current once the width was measured.
        element._measuredWidth = element._measuredHeight = false;
    }
    LayoutSizes sizes;
    if (LayoutGroup* group = element.GetLayoutGroup()) {
        sizes = group->Measure(element, axis, width);
    } else {
        // With several graphics (a picture and its text) the largest content wins.
        for (int i = 0; i < element.GetGraphicCount(); ++i) {
            Graphic* graphic = element.GetGraphicAt(i);
            if (!graphic) continue;
            const LayoutSizes content = graphic->MeasureContent(axis, width);
            sizes.min = std::max(sizes.min, content.min);
            sizes.preferred = std::max(sizes.preferred, content.preferred);
            sizes.flexible = std::max(sizes.flexible, content.flexible);
        }
    }
    // Explicit figures replace the measured ones field by field, for groups as well as graphics. A
    // negative field leaves the measured value, while 0 is a real request.
    if (const LayoutElement* own = element.GetLayoutElement()) {
        const float min = Axis(own->GetMinSize(), axis);
        const float preferred = Axis(own->GetPreferredSize(), axis);
        const float flexible = Axis(own->GetFlexibleSize(), axis);
        if (min >= 0) sizes.min = min;
        if (preferred >= 0) sizes.preferred = preferred;
        if (flexible >= 0) sizes.flexible = flexible;
    }
    // Callers rely on preferred never being below least, as Distribute interpolates between them.
    // Least 80 with preferred 50 reports 80 for both.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    // Entries 0 to 2 hold the width figures, 3 to 5 the height ones.
    float* slot = element._measured + (axis == 0 ? 0 : 3);
    slot[0] = sizes.min;
    slot[1] = sizes.preferred;
    slot[2] = sizes.flexible;
    if (axis == 0) {
        element._measuredWidth = true;
    } else {
        element._measuredHeight = true;
        element._measuredForWidth = width;
    }
    return sizes;
}

// Each step mixes into the running value, so the stamp depends on sibling order as well as on
// which children exist and are active. Grandchildren do not affect it.
std::uint64_t LayoutPass::ChildStamp(const RectTransform& node) {
    const SceneObject* object = node.GetSceneObject();
    std::uint64_t h = 1469598103934665603ull;
    if (!object) return h;
    for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
        const SceneObject* child = object->GetChild(i);
        h = (h ^ reinterpret_cast<std::uintptr_t>(child)) * 1099511628211ull;
        h = (h ^ (child->IsActiveSelf() ? 1u : 2u)) * 1099511628211ull;
    }
    return h;
}

void LayoutPass::ComputeOwnBox(RectTransform& node, Vector2 parentSize) {
    // Equal anchors give a span of 0, leaving the size delta as the whole size. In a parent 400
    // wide, anchors 0.25 and 0.75 span 200, and a delta of -20 gives 180.
    const Vector2 span{parentSize.x * (node._anchorMax.x - node._anchorMin.x),
                       parentSize.y * (node._anchorMax.y - node._anchorMin.y)};
    Vector2 size = span + node._sizeDelta;
    if (const ContentSizeFitter* fitter = node.GetFitter()) {
        using Fit = ContentSizeFitter::Fit;
        if (fitter->GetHorizontalFit() != Fit::Unconstrained) {
            const LayoutSizes s = Measure(node, 0, 0);
            size.x = fitter->GetHorizontalFit() == Fit::MinSize ? s.min : s.preferred;
        }
        // Must follow the horizontal fit: text or a row may need another height at the fitted
        // width.
        if (fitter->GetVerticalFit() != Fit::Unconstrained) {
            const LayoutSizes s = Measure(node, 1, size.x);
            size.y = fitter->GetVerticalFit() == Fit::MinSize ? s.min : s.preferred;
        }
    }
    node._size = size;
    // Taken from the anchor span, not from the fitted size, so a change of content leaves the
    // reference where it is. For the 400 wide parent above and pivot 0.5 it is 100 + 100 = 200.
    node._anchorReference = {parentSize.x * node._anchorMin.x + span.x * node._pivot.x,
                             parentSize.y * node._anchorMin.y + span.y * node._pivot.y};
}

void LayoutPass::LayoutNode(RectTransform& node, Vector2 parentSize, bool full) {
    const bool redo = full || node._dirty;
    // A branch with no marks is skipped whole. With only the child mark, this node keeps its box
    // and the walk goes on to find the dirty descendants.
    if (!redo && !node._childDirty) return;
    node._canvas = s_canvas;
    // A driven node keeps the box its parent's group gave it, even when only the node itself is
    // dirty.
    if (redo && !node._driven) ComputeOwnBox(node, parentSize);
    SceneObject* object = node.GetSceneObject();
    if (redo) {
        // Cleared before arranging, so a child that has left the group, or whose group is gone,
        // returns to its own anchors. Arrange sets the flag again on those it places.
        for (std::size_t i = 0; i < object->GetChildCount(); ++i)
            if (RectTransform* child = RectTransform::Of(object->GetChild(i))) child->_driven = false;
        if (LayoutGroup* group = node.GetLayoutGroup()) group->Arrange(node);
        node._childStamp = ChildStamp(node);
    }
    // Children that are inactive keep their marks and are laid out when they come back.
    for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
        SceneObject* childObject = object->GetChild(i);
        if (!childObject->IsActiveSelf() || childObject->IsMarkedForDestroy()) continue;
        // Passing `redo` down lays out the whole branch again, since the children's boxes derive
        // from this one.
        if (RectTransform* child = RectTransform::Of(childObject)) LayoutNode(*child, node.GetSize(), redo);
    }
    node._dirty = node._childDirty = false;
}

void LayoutPass::Run(RectTransform& root, Vector2 size, Canvas* canvas, bool force) {
    ++s_pass;
    s_inPass = true;
    s_canvas = canvas;
    // A new canvas size reaches every element through its anchors, so dirty marks alone would not
    // be enough.
    if (root._size != size) force = true;
    root._size = size;
    root._anchorReference = {0, 0};
    root._driven = true;  // the canvas sizes its own element
    LayoutNode(root, size, force);
    // Both are reset after the walk, so later measures stop trusting the cache. Runs must not
    // nest: an inner one would reset them for the outer.
    s_inPass = false;
    s_canvas = nullptr;
}

}  // namespace Mirefold::Engine::UI
