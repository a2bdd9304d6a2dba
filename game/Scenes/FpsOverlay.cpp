/*
 * Shows the frame rate as a line of screen text and logs it on quit. Update sums real frame times
 * until the refresh interval has passed, Refresh turns the totals and the recorder's figures into
 * the text and zeroes them, and Submit draws whatever text is current. Unscaled time is used
 * throughout, so slowing or pausing the game does not distort the figures.
 */
#include "Scenes/FpsOverlay.h"

#include "Utility/FPSRecorder.h"
#include "engine/Core/Log.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/RenderSystem.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace Mirefold::Kavo2::Scenes {

using Utilities::FPSRecorder;

FpsOverlay& FpsOverlay::Create() {
    Engine::SceneObject& object = Engine::SceneObject::Create("Fps Overlay");
    Engine::DontDestroyOnLoad(&object);
    auto& overlay = object.AddComponent<FpsOverlay>();
    overlay.sortingLayer = 1 << 20;  // over every other screen item
    return overlay;
}

void FpsOverlay::Start() {
    // The first refresh comes before any frame has been counted, so the first text has no frame
    // time in it.
    _lastRefresh = Engine::Time::GetUnscaledTime();
    Refresh();
}

void FpsOverlay::Update() {
    _frameSeconds += Engine::Time::GetUnscaledDeltaTime();
    ++_frames;
    if (Engine::Time::GetUnscaledTime() - _lastRefresh < RefreshSeconds) return;
    _lastRefresh = Engine::Time::GetUnscaledTime();
    Refresh();
}

void FpsOverlay::Refresh() {
    const FPSRecorder* recorder = FPSRecorder::instance.Get();
    _text = "FPS " + FPSRecorder::FormatFpsInfo(recorder ? recorder->PeekFpsInfo() : std::nullopt);
    if (_frames > 0) {
        char frame[32];
        // The mean over the interval: 30 frames in 0.5 s read as 16.7 ms. The check above keeps
        // this from dividing by zero.
        std::snprintf(frame, sizeof frame, "  frame %.1f ms", 1000.0 * _frameSeconds / _frames);
        _text += frame;
    }
    _frameSeconds = 0.0;
    _frames = 0;
}

void FpsOverlay::OnApplicationQuit() {
    FPSRecorder* recorder = FPSRecorder::instance.Get();
    const std::string line = "Frame rate: " + (recorder ? recorder->GetDeviceFpsString()
                                                        : FPSRecorder::FormatFpsInfo(std::nullopt));
    // The figures are what --fps was asked for: they reach the log even when it keeps only errors.
    const Engine::LogLevel threshold = Engine::Log::GetThreshold();
    // A higher level lets more through, so the maximum can only loosen the threshold; the previous
    // one is put back right after the line.
    Engine::Log::SetThreshold(std::max(threshold, Engine::LogLevel::Info));
    Engine::Log::Info(line);
    Engine::Log::SetThreshold(threshold);
}

void FpsOverlay::Submit(Engine::DrawList& list, Engine::RenderSystem& system) {
    const Engine::Font* font = system.GetFont(FontSize, true);
    if (!font || _text.empty()) return;
    Engine::TextStyle style;
    style.align = Engine::TextAlign::Right;
    style.verticalAlign = Engine::TextVerticalAlign::Top;
    // Screen y grows upward, so the top edge is the height less the margin.
    const Engine::Vector2 corner{static_cast<float>(system.GetScreenWidth()) - MarginPixels,
                                 static_cast<float>(system.GetScreenHeight()) - MarginPixels};
    system.GetTextCache().Draw(list, Engine::DrawKey::Screen(sortingLayer), *font, _text, corner, style, 0,
                               2);
}

}  // namespace Mirefold::Kavo2::Scenes
