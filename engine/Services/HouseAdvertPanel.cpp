/*
 * Draws a full-screen advert panel: a background rectangle, then a title, an optional subtitle and
 * a countdown one sorting order higher. Sizes and positions are derived from the current screen on
 * each submit, so a resize needs no extra call.
 */
#include "engine/Services/HouseAdvertPanel.h"

#include "engine/Scene/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {

HouseAdvertPanel::HouseAdvertPanel() {
    sortingLayer = PanelSortingLayer;
}

std::string HouseAdvertPanel::GetCountdownText() const {
    // NaN and infinity count as 0, because converting them to int is undefined.
    const float seconds = std::isfinite(remainingSeconds) ? std::max(remainingSeconds, 0.0f) : 0.0f;
    // Rounding up shows 5 for 4.2 seconds left, and 0 only once no time remains.
    return std::to_string(static_cast<int>(std::ceil(seconds)));
}

void HouseAdvertPanel::Submit(DrawList& list, RenderSystem& system) {
    const float width = static_cast<float>(system.GetScreenWidth());
    const float height = static_cast<float>(system.GetScreenHeight());
    const DrawKey key = DrawKey::Screen(sortingLayer, sortingOrder);
    list.AddScreenRect(key, ScreenRect{0, 0, width, height}, background);

    // The text sits above the panel within the same layer.
    const DrawKey textKey = DrawKey::Screen(sortingLayer, sortingOrder + 1);
    TextStyle style;
    style.align = TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    style.color = textColor;
    TextCache& text = system.GetTextCache();
    // Text scales from a 720-high screen: at 1080 the unit is 1.5, giving sizes 84 and 45. The
    // floor of 0.25 keeps the title at 14 or more.
    const float unit = std::max(height / 720.0f, 0.25f);
    if (const Font* titleFont = system.GetFont(static_cast<int>(56 * unit), true)) {
        text.Draw(list, textKey, *titleFont, title, {width * 0.5f, height * 0.62f}, style);
    }
    if (const Font* bodyFont = system.GetFont(static_cast<int>(30 * unit))) {
        if (!subtitle.empty())
            text.Draw(list, textKey, *bodyFont, subtitle, {width * 0.5f, height * 0.50f}, style);
        text.Draw(list, textKey, *bodyFont, GetCountdownText(), {width * 0.5f, height * 0.36f}, style);
    }
}

}  // namespace Mirefold::Engine
