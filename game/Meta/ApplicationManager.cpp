/*
 * Applies the start-up options in one pass: log threshold, render size, frame rate, physics
 * stepping and, last, analytics. The two static helpers hold the arithmetic and touch no engine
 * state, while Initialize reads the screen and display values, feeds them in and applies the
 * results.
 */
#include "Meta/ApplicationManager.h"

#include "Meta/PlatformServices.h"
#include "Utility/Math.h"
#include "engine/Core/Log.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/Display.h"
#include "engine/Scene/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Mirefold::Kavo2::Meta {

ApplicationManager::Resolution ApplicationManager::GetResolution(int width, int height) {
    // The height test also keeps the division below from a zero divisor.
    if (width <= MaxWidth || height <= 0) return {width, height, false};
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // A 2400 × 1080 screen has a ratio of about 2.222, giving 1920 ÷ 2.222 = 864 lines.
    const float newHeight = static_cast<float>(MaxWidth) / ratio;
    return {MaxWidth, Utilities::Math::RoundToEven(newHeight), true};
}

int ApplicationManager::GetTargetFrameRate(unsigned numerator, unsigned denominator) {
    if (denominator == 0) return MinFrameRate;
    const double rate = static_cast<double>(numerator) / static_cast<double>(denominator);
    // A 60000/1001 display runs at about 59.94, truncates to 59 and is raised to 60; 144/1 stays
    // 144.
    return std::max(static_cast<int>(std::trunc(rate)), MinFrameRate);
}

void ApplicationManager::Initialize() {
    PlatformServices& platform = PlatformServices::Get();
    if (!platform.keepLogThreshold) Engine::Log::SetThreshold(Engine::LogLevel::Error);

    Engine::RenderSystem& render = Engine::RenderSystem::Get();
    Engine::Display& display = Engine::Display::Get();
    if (const Resolution resolution = GetResolution(render.GetScreenWidth(), render.GetScreenHeight());
        resolution.changed) {
        display.SetResolution(resolution.width, resolution.height, true);
    }
    const Engine::Display::RefreshRate refresh = display.GetRefreshRate();
    display.SetTargetFrameRate(GetTargetFrameRate(refresh.numerator, refresh.denominator));

    Engine::PhysicsWorld::Get().SetSimulationMode(Engine::SimulationMode::FixedUpdate);

    if (platform.startAnalytics) {
        // A failed analytics start must not stop the game from loading, so a std::exception is
        // logged and goes no further.
        try {
            platform.startAnalytics();
        } catch (const std::exception& failure) {
            Engine::Log::Error(std::string("The analytics did not start: ") + failure.what());
        }
    }
}

}  // namespace Mirefold::Kavo2::Meta
