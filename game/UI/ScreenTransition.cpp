/*
 * Draws the scene cover as a grid of diamonds whose sizes follow from one value in a material that
 * may be shared. Build reads that value through GetTransition, and CellProgress turns it into a
 * growth for each cell by its place along the diagonal. No animation state is kept here: whoever
 * changes the material's value moves the sweep.
 */
#include "UI/ScreenTransition.h"

#include "engine/UI/UIMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Mirefold::Kavo2::UI {

using Engine::Vector2;
using Engine::UI::Rect;

float TransitionMaterial::GetFloat(std::string_view name, float fallback) const {
    const auto it = _floats.find(name);
    return it != _floats.end() ? it->second : fallback;
}

void TransitionMaterial::SetFloat(std::string_view name, float value) {
    // The map's transparent comparison finds a string_view directly; a string is built only when a
    // name is first set.
    const auto it = _floats.find(name);
    if (it != _floats.end()) {
        it->second = value;
    } else {
        _floats.emplace(std::string(name), value);
    }
}

ScreenTransition::ScreenTransition() : _material(std::make_shared<TransitionMaterial>()) {
    _material->SetFloat(TransitionMaterial::TransitionParameter, 1);
    _color = Engine::Color::FromBytes(22, 18, 34);
}

void ScreenTransition::SetMaterial(std::shared_ptr<TransitionMaterial> material) {
    if (material) _material = std::move(material);
}

float ScreenTransition::GetTransition() const {
    const float value = _material->GetFloat(TransitionMaterial::TransitionParameter, 1);
    // A clamp would let NaN through, so a value that is not finite counts as clear.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

// At transition 0.5 the cover is 0.5 and the front is at 1.1: sweep 0 gives 1, sweep 0.5 gives
// 0.5, and sweep 1 gives -0.1, clamped to 0. At transition 0 even the last cell gets 2.2 - 1.2 =
// 1.
float ScreenTransition::CellProgress(float transition, float sweep) {
    const float cover = 1.0f - std::clamp(transition, 0.0f, 1.0f);
    return std::clamp(cover * (1.0f + Spread) - Spread * std::clamp(sweep, 0.0f, 1.0f), 0.0f, 1.0f);
}

void ScreenTransition::Build(Engine::UI::DrawContext& context, Engine::UI::RectTransform& rect) {
    const float transition = GetTransition();
    if (transition >= 1.0f) return;
    const Rect box = rect.GetLocalRect();
    // Also keeps the cell size below from being zero, which would break the column division.
    if (box.IsEmpty()) return;
    Engine::UI::UIMesh& mesh = context.mesh;
    const std::array<Vector2, 4> uvs{};
    const Engine::Color ink = context.tint;
    const Engine::Color edge(edgeColor.r, edgeColor.g, edgeColor.b, edgeColor.a * ink.a);
    if (transition <= 0.0f) {
        mesh.SetTint(ink);
        mesh.AddRect(box, {0, 0}, {0, 0});
        mesh.Flush(context.list, context.key, {});
        return;
    }
    // Square cells, as many across as the width holds at that size; a little overlap hides seams.
    const float cell = box.height / Rows;
    // A 1920 by 1080 box has cells about 154 high; 12.4 columns round up to 13, each narrowed to
    // about 148 to fit exactly.
    const int columns = static_cast<int>(std::ceil(box.width / cell));
    const float cellWidth = box.width / static_cast<float>(columns);
    const auto diamonds = [&](float lead, Engine::Color color) {
        mesh.SetTint(color);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const Vector2 center{box.x + (column + 0.5f) * cellWidth, box.y + (row + 0.5f) * cell};
                const float sweep = ((column + 0.5f) / columns + (row + 0.5f) / Rows) * 0.5f;
                const float progress = CellProgress(transition, sweep);
                // Without this skip, the edge pass would draw cells the sweep has not reached at
                // 0.14 of their size.
                if (progress <= 0.0f) continue;
                // The edge leads a growing diamond and fades into the cover as it fills its cell.
                const float grown = progress + lead * (1.0f - progress);
                // These are half-diagonals, so a full diamond reaches a whole cell from its
                // centre, which is what it takes to cover the cell's corners.
                const float a = grown * cellWidth * 1.02f, b = grown * cell * 1.02f;
                const std::array<Vector2, 4> corners{
                    Vector2{center.x, center.y - b}, Vector2{center.x + a, center.y},
                    Vector2{center.x, center.y + b}, Vector2{center.x - a, center.y}};
                mesh.AddPolygon(corners, uvs);
            }
        }
        mesh.Flush(context.list, context.key, {});
    };
    // All edges go down before any ink, because grown diamonds overlap their neighbours and a
    // later edge would paint over finished ink.
    diamonds(EdgeLead, edge);
    diamonds(0.0f, ink);
}

}  // namespace Mirefold::Kavo2::UI
