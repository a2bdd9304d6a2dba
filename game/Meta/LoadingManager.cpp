/*
 * Moves the loading bar and loads the main scene behind it. Waking starts the opening tween; the
 * loading event then starts a single coroutine that ends the tween, follows the load frame by
 * frame and finally allows activation. `_loaded` is set only when the operation is done, and
 * `MetaManager` polls it before leaving its loading state.
 */
#include "Meta/LoadingManager.h"

#include "Meta/MetaManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/AsyncOperation.h"
#include "engine/Core/SceneManager.h"
#include "engine/Tween/Ease.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/UITween.h"

#include <algorithm>
#include <string>

namespace Mirefold::Kavo2::Meta {

void LoadingManager::Awake() {
    if (!loadingFill) return;
    _fillTween =
        Engine::UI::UITween::FillTo(*loadingFill, OpeningFill, OpeningSeconds).SetEase(Engine::Ease::Linear);
}

void LoadingManager::OnEnable() {
    GetSubscriptions() +=
        ObserverSystem::ObserverService::instance->Subscribe<&LoadingManager::OnLoadingMainScene>(
            ObserverSystem::ObserverEvent::OnMetaStateBegin::LoadingMainScene, this);
}

void LoadingManager::OnDestroy() {
    // Clears the pointer only while it still points here, so another loading screen registered
    // since keeps its place.
    if (MetaManager* meta = MetaManager::instance.Get(); meta && meta->loadingManager == this)
        meta->loadingManager = nullptr;
}

float LoadingManager::GetFill() const {
    return loadingFill ? loadingFill->GetFillAmount() : 0.0f;
}

void LoadingManager::SetFill(float amount) {
    if (loadingFill) loadingFill->SetFillAmount(amount);
}

void LoadingManager::OnLoadingMainScene() {
    // One main scene per launch.
    if (_loading) return;
    _loading = true;
    StartCoroutine(LoadMainScene());
}

Engine::Coroutine LoadingManager::LoadMainScene() {
    // A running tween would compete with the loop below for the same fill amount.
    if (_fillTween.IsActive()) _fillTween.Kill(true);
    const std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAdditive(std::string(MainSceneName));
    operation->allowSceneActivation = false;
    while (true) {
        if (operation->IsDone()) {
            SetFill(1.0f);
            _loaded = true;
            co_return;
        }
        const float x = operation->GetProgress() / HeldProgress;
        // A progress of 0.45 gives x = 0.5 and a fill of 0.2 + 0.8 * 0.5 = 0.6.
        SetFill(x < 0.0f ? OpeningFill : OpeningFill + (1.0f - OpeningFill) * std::min(x, 1.0f));
        if (operation->GetProgress() >= HeldProgress) {
            SetFill(1.0f);
            operation->allowSceneActivation = true;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Mirefold::Kavo2::Meta
