#pragma once

#include "engine/Scene/RendererComponent.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {

/// Development read-out of the frame rate (`--fps`): in the top-right corner of the screen, the
/// frame-rate recorder's average, highest and lowest rate since its last report and the mean real
/// duration of the frames shown since the text last changed, refreshed twice a second. When the
/// application quits it takes the recorder's report and writes it to the log, whatever the log's
/// threshold: "Frame rate: Average(a)-Highest(h)-Lowest(l)" (the "null" form before sampling).
class FpsOverlay final : public Engine::RendererComponent {
public:
    static constexpr float RefreshSeconds = 0.5f;
    static constexpr int FontSize = 16;
    /// Pixels from the screen's edges.
    static constexpr float MarginPixels = 8.0f;

    /// A persistent object with the overlay, drawn over everything.
    static FpsOverlay& Create();

    /// The text as of the last refresh.
    const std::string& GetText() const { return _text; }

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void Submit(Engine::DrawList& list, Engine::RenderSystem& system) override;

private:
    void Refresh();

    std::string _text;
    double _lastRefresh = 0.0;
    double _frameSeconds = 0.0;
    int _frames = 0;
};

}  // namespace Mirefold::Kavo2::Scenes
