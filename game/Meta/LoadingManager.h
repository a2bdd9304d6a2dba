#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Coroutine.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string_view>

namespace Mirefold::Engine {
class AsyncOperation;
}
namespace Mirefold::Engine::UI {
class Image;
}

namespace Mirefold::Kavo2::Meta {

/// The loading screen of the loading scene: its bar opens to 0.2 over 3 s as it wakes, and on
/// "OnMetaStateBegin_LoadingMainScene" it loads "MainScene" alongside with the activation held
/// back, the bar following the load (0.2 → 1), until the main scene is active (`IsLoaded`). It
/// goes with the loading scene.
class LoadingManager final : public Engine::Component {
public:
    static constexpr std::string_view MainSceneName = "MainScene";
    /// Where the opening animation takes the bar, and how long it takes.
    static constexpr float OpeningFill = 0.2f;
    static constexpr float OpeningSeconds = 3.0f;
    /// A held-back load reports at most this progress until its activation is allowed.
    static constexpr float HeldProgress = 0.9f;

    /// Scene data: the bar's fill picture; its fill amount (0 to 1) is the bar's length.
    Engine::UI::Image* loadingFill = nullptr;

    /// True once the main scene is loaded and active.
    bool IsLoaded() const { return _loaded; }
    /// The bar's length now (0 without a bar).
    float GetFill() const;

    /// Starts loading the main scene.
    void OnLoadingMainScene();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Coroutine LoadMainScene();
    void SetFill(float amount);

    Engine::Tween _fillTween;
    bool _loaded = false;
    bool _loading = false;
};

}  // namespace Mirefold::Kavo2::Meta
