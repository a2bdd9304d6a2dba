#pragma once

#include "Extensions/Singleton.h"
#include "Meta/MetaState.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/ShopCategory.h"
#include "Structs/Enums/Stat.h"
#include "engine/Core/Coroutine.h"
#include "engine/Core/Subscriptions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
class AsyncOperation;
class RemoteConfigService;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::RemoteSettings {
struct StatSettings;
struct IapItemSettings;
}  // namespace Mirefold::Kavo2::RemoteSettings

namespace Mirefold::Kavo2::Meta {

class IAPManager;
class ITalentContribution;
class LoadingManager;
class RemoteConfigManager;
namespace Savables {
class ItemData;
}

/// The application's state machine and the answers it gives the whole game about the hero:
/// total power, total stats and the damage-per-hit estimate. A single-instance service on a
/// persistent object of the loading scene; the power queries are static and also work without an
/// instance (tools, tests), reading the shared stat settings themselves.
///
/// At wake-up it listens to "UI_OnPlayPressed", "UI_OnTrialPressed" and
/// "Gameplay_OnGameStateChanged" for good and starts the services without waiting: the online
/// services (`PlatformServices`), the remote settings and the shop's catalogue. Then it goes
/// `Preload` (until the remote settings are in; leaving it loads the save) → `LoadingMainScene`
/// → `FadingOutFromLoadingScene` → `UnloadingLoadingScene` → `FadingInToMainMenu` → `MainMenu`,
/// or straight into a run while the initial tutorial is not completed; afterwards `MainMenu` →
/// `Gameplay` → `GameOverMenu` → `FadingInToMainMenu`. Every change is announced as
/// "OnMetaStateBegin_" + the state's name, with `GetState()` still the previous state. Without a
/// network, or when a service fails to start, start-up goes on offline with the shipped settings.
class MetaManager final : public Extensions::Singleton<MetaManager> {
public:
    /// The portal's full stagger fill.
    static constexpr float StaggerHp = 100.0f;
    /// The online services' environment.
    static constexpr std::string_view Environment = "production";
    /// The scene the loading states remove.
    static constexpr std::string_view LoadingSceneName = "LoadingScene";

    /// Scene data: the loading screen, polled while the main scene loads. It clears itself when it
    /// goes with the loading scene.
    LoadingManager* loadingManager = nullptr;

    MetaManager();
    ~MetaManager() override;

    MetaState GetState() const { return _state; }

    /// Stops the flow where it is, for good: no more state changes by themselves (tests of the
    /// loading scene's services on their own). Presses and a run's end still answer as ever.
    void StandBy() { _standingBy = true; }

    /// "UI_OnPlayPressed": in `MainMenu` only, spends one run's energy (no toast) and starts a
    /// regular run; without enough energy nothing changes (the economy announces the shortage).
    void OnPlayPressed();
    /// "UI_OnTrialPressed": in `MainMenu` only, starts the trial run; it costs nothing.
    void OnTrialPressed();
    /// Back to the menu after the results: changes to `FadingInToMainMenu`.
    void GoToMainMenu();
    /// "Gameplay_OnGameStateChanged": a run's `GameOver` offers the end-of-run interstitial, then
    /// changes to `GameOverMenu`.
    void OnGameStateChanged(Enums::GameState state);

    /// Pays what a finished run earned and moves the saved progress on, exactly as the end-of-run
    /// screen's claim does: the stage record's rewards for (`isTrial`, `progress`, `doubled`),
    /// combined, through the economy (each opens its rewards popup entry); then a win (`progress`
    /// ≥ 1) of a trial opens the next chapter and of a regular run the next sub-stage, unless
    /// `advanceStage` is false (a development run of a chosen stage). Call it once per run, then
    /// `GoToMainMenu()`. Nothing happens without the stage and economy records.
    static void ClaimRunRewards(bool isTrial, float progress, bool doubled, bool advanceStage = true);

    /// The shop's packs, through the catalogue made at start-up: grant a pack (its callback runs
    /// once it is granted), and the packs of a category (null before start-up or for none).
    void OnPurchaseClicked(std::string_view iapId, std::function<void()> callback = {});
    /// The catalogue itself, for the shop screen; null before start-up has made it.
    IAPManager* GetIapManager() const { return _iapManager.get(); }
    const std::vector<std::shared_ptr<const RemoteSettings::IapItemSettings>>* GetIapSettings(
        Enums::ShopCategory category) const;
    /// The remote settings' manager; null until the services have started.
    const RemoteConfigManager* GetRemoteConfigManager() const { return _remoteConfigManager.get(); }

    /// The records a power or stat total is composed of. Any may be null: no stat settings means
    /// base power and base stats 0, no item record the items' starting values (flat 100,
    /// multiplier 0.8 in single precision, no stats), no talents nothing from talents.
    struct PowerSources {
        const RemoteSettings::StatSettings* statSettings = nullptr;
        const Savables::ItemData* items = nullptr;
        const ITalentContribution* talents = nullptr;
    };

    /// (base power + items' flat power + talents' flat power) * (items' multiplier * talents'
    /// multiplier), from the loaded records.
    static double GetTotalPower();
    /// Items' value + talents' value + base value of `stat`, added in that order in single
    /// precision, from the loaded records.
    static float GetTotalStat(Enums::Stat stat);
    /// Damage-per-hit estimate of the balancing tool, with P the total power:
    /// P * 64 + ((P + P * crit chance * crit damage bonus) * 100 + P * blast damage bonus * blast fill).
    static double GetDph();

    static double GetTotalPower(const PowerSources& sources);
    static float GetTotalStat(Enums::Stat stat, const PowerSources& sources);
    static double GetDph(const PowerSources& sources);

    /// The sources the queries above read: the stat settings loaded at start-up (or the shared
    /// record at "RemoteConfigSettings/StatSettings" without an instance), the loaded item record
    /// and the registered talent contribution.
    static PowerSources GetPowerSources();

    /// Registers what the talents contribute in the current engine context (null removes it). Not
    /// owned: the registrant unregisters before it dies.
    static void SetTalentContribution(const ITalentContribution* talents);
    /// The registered talent contribution; null when none is.
    static const ITalentContribution* GetTalentContribution();

    static constexpr std::string_view StatSettingsPath = "RemoteConfigSettings/StatSettings";

    /// The screen transition's flags: the transition clears one when its fade starts and sets it
    /// when the fade has finished; the state machine waits for them.
    void SetFadeOutComplete(bool complete) { _fadeOutCompleted = complete; }
    void SetFadeInComplete(bool complete) { _fadeInCompleted = complete; }
    bool IsFadeOutCompleted() const { return _fadeOutCompleted; }
    bool IsFadeInCompleted() const { return _fadeInCompleted; }

protected:
    /// Subscribes to the menu's and the run's events, loads the stat settings and starts the
    /// services.
    void Initialize() override;
    void Update() override;

private:
    void StartServices();
    /// The services' start-up is over (`online`: the online services are up): the remote
    /// settings and the shop's catalogue, then `Preload`.
    void FinishServices(bool online, std::string_view reason);
    /// Offline: the start-up is over in the next frame.
    Engine::Coroutine FinishServicesNextFrame(std::string reason);
    void ChangeState(MetaState state);
    void CheckUnloading();
    void StartRun(bool trial);

    MetaState _state = MetaState::InitializingServices;
    /// Kept alive for the manager below, which listens to it.
    std::shared_ptr<Engine::RemoteConfigService> _remoteConfigService;
    std::unique_ptr<RemoteConfigManager> _remoteConfigManager;
    std::unique_ptr<IAPManager> _iapManager;
    std::shared_ptr<Engine::AsyncOperation> _unloading;
    /// Shared with the online services' pending answer, which goes quiet once this object is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    /// Never ended while the service lives, whether it is enabled or not.
    Engine::Subscriptions _subscriptions;
    bool _fadeOutCompleted = false;
    bool _fadeInCompleted = false;
    bool _standingBy = false;
    std::shared_ptr<RemoteSettings::StatSettings> _statSettings;
};

}  // namespace Mirefold::Kavo2::Meta
