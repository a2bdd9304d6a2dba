/*
 * Sets two canvas properties by different routes: the match is computed on waking and from the
 * resize callback, while the text size is polled every frame. Without a canvas each step does
 * nothing.
 */
#include "UI/CustomCanvasScaler.h"

#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Canvas.h"

#include <algorithm>

namespace Mirefold::Kavo2::UI {

float CustomCanvasScaler::ComputeMatch(float width, float height) {
    if (!(width > 0) || !(height > 0)) return 0;
    // 1920 x 1080 gives about 1.78, below the limit, so 0; 1850 x 1000 gives 1.85, so 0.5; 2400 x
    // 1080 gives about 2.22, which clamps to 1.
    return std::clamp((width / height - 1.8f) * 10.0f, 0.0f, 1.0f);
}

void CustomCanvasScaler::UpdateCanvasScaler() {
    if (!cs) return;
    const auto& render = Engine::RenderSystem::Get();
    cs->SetMatchWidthOrHeight(ComputeMatch(static_cast<float>(render.GetScreenWidth()),
                                           static_cast<float>(render.GetScreenHeight())));
}

void CustomCanvasScaler::ApplyTextScale() {
    if (!cs) return;
    const auto* settings = Meta::SaveLoadManager::GetSavable<Meta::Savables::SettingsData>();
    cs->SetTextScale(settings ? settings->GetTextScale() : 1.0f);
}

void CustomCanvasScaler::Update() {
    ApplyTextScale();
}

void CustomCanvasScaler::Awake() {
    if (!cs) cs = GetComponent<Engine::UI::Canvas>();
    UpdateCanvasScaler();
    ApplyTextScale();
    // The callback captures the canvas pointer and not the scaler, using the size it is handed.
    if (!cs) return;
    // The canvas tells of a new screen size before laying itself out again.
    cs->onScreenResized = [canvas = cs](int width, int height) {
        canvas->SetMatchWidthOrHeight(ComputeMatch(static_cast<float>(width), static_cast<float>(height)));
    };
}

}  // namespace Mirefold::Kavo2::UI
