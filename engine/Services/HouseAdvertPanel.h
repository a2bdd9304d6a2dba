#pragma once

#include "engine/Core/Color.h"
#include "engine/Scene/RendererComponent.h"

#include <string>

namespace Mirefold::Engine {

/// The local advert network's full-screen "house advert": a dark panel over the whole output with
/// a title and the seconds left, drawn above everything else. The network owns its object, sets
/// the countdown every frame and destroys it when the advert closes.
class HouseAdvertPanel : public RendererComponent {
public:
    /// Drawn above every other screen item.
    static constexpr int PanelSortingLayer = 1'000'000;

    std::string title = "Advert";
    /// A second line under the title (the kind of advert).
    std::string subtitle;
    /// Seconds until the advert closes; shown rounded up.
    float remainingSeconds = 0.0f;
    Color background{0.04f, 0.05f, 0.08f, 0.97f};
    Color textColor = Color::White();

    HouseAdvertPanel();

    /// The countdown as shown ("3" for 2.2 s left; never below "0").
    std::string GetCountdownText() const;

    void Submit(DrawList& list, RenderSystem& system) override;
};

}  // namespace Mirefold::Engine
