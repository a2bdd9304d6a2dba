/*
 * Runs the application's flow from service start-up through loading and the menu into runs and
 * back, and computes the hero's power and stat totals. The start-up paths meet in
 * `FinishServices`, which moves on to `Preload`; from there `Update` polls the exit condition of
 * the waiting states, while presses and a run's end arrive as events. Both go through
 * `ChangeState`, which does a transition's side work and announces it. Save records are loaded at
 * the latest when `Preload` is left, so code that asks for them tests for null. The power queries
 * store no result and gather their sources afresh.
 */
#include "Meta/MetaManager.h"

#include "Meta/Ads/AdManager.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/ITalentContribution.h"
#include "Meta/InAppPurchasing/IAPManager.h"
#include "Meta/LoadingManager.h"
#include "Meta/PlatformServices.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StatSettings.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "engine/Core/AsyncOperation.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/Time.h"
#include "engine/Services/LocalRemoteConfigService.h"
#include "engine/Services/OnlineServices.h"
#include "engine/Services/Reachability.h"

#include <exception>
#include <string>
#include <utility>

namespace Mirefold::Kavo2::Meta {

namespace {
/// The talents' share of the power in the current engine context (the talent record registers it).
struct TalentRegistration {
    const ITalentContribution* talents = nullptr;
};

// Null when there is no current engine or nothing is registered in it; the totals below take that
// as no talents.
const ITalentContribution* RegisteredTalents() {
    const Engine::Engine* engine = Engine::Engine::TryCurrent();
    const TalentRegistration* registration = engine ? engine->FindSystem<TalentRegistration>() : nullptr;
    return registration ? registration->talents : nullptr;
}

// A stat that `baseStats` does not list counts as 0, the same as having no settings.
float BaseStat(const RemoteSettings::StatSettings* settings, Enums::Stat stat) {
    if (!settings) return 0.0f;
    const auto found = settings->baseStats.find(stat);
    return found == settings->baseStats.end() ? 0.0f : found->second;
}
}  // namespace

MetaManager::MetaManager() = default;

// The false value matters if a callback holds a locked copy of the flag at this moment: the flag
// then outlives the manager, and its value still tells that the manager is gone.
MetaManager::~MetaManager() {
    *_alive = false;
}

void MetaManager::Initialize() {
    auto& bus = *ObserverSystem::ObserverService::instance;
    using ObserverSystem::ObserverEvent;
    // For the whole application: the menu's buttons and the run's end reach the state machine
    // whichever screen is up.
    _subscriptions += bus.Subscribe<&MetaManager::OnPlayPressed>(ObserverEvent::UI::OnPlayPressed, this);
    _subscriptions += bus.Subscribe<&MetaManager::OnTrialPressed>(ObserverEvent::UI::OnTrialPressed, this);
    _subscriptions +=
        bus.Subscribe<&MetaManager::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    _statSettings = ResourceManager::Load<RemoteSettings::StatSettings>(std::string(StatSettingsPath));
    StartServices();
}

void MetaManager::StartServices() {
    try {
        Engine::OnlineServices::InitializationOptions options;
        options.environmentName = std::string(Environment);
        if (!Engine::Reachability::IsReachable()) {
            // Nothing could answer: waiting would hold the loading screen for ever.
            StartCoroutine(FinishServicesNextFrame("the device has no network"));
            return;
        }
        const std::shared_ptr<Engine::OnlineServices> online = PlatformServices::Get().onlineServices;
        if (!online) {
            StartCoroutine(FinishServicesNextFrame("there are no online services"));
            return;
        }
        // Held weakly, so the pending callback does not itself prolong the flag's life.
        std::weak_ptr<bool> alive = _alive;
        online->Initialize(options, [this, alive](const std::string& error) {
            const auto living = alive.lock();
            // The flag must be tested first, because reading `_state` already goes through `this`.
            // The state test then drops an answer that comes after start-up has moved on.
            if (!living || !*living || _state != MetaState::InitializingServices) return;
            if (!error.empty()) Engine::Log::Error("The online services did not start: " + error);
            FinishServices(error.empty(), error.empty() ? "" : "the online services did not start");
        });
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("The services' start-up failed: ") + failure.what());
        FinishServices(false, "the services' start-up failed");
    }
}

Engine::Coroutine MetaManager::FinishServicesNextFrame(std::string reason) {
    // As a start-up that answers at once would: the state machine moves on in the frame loop.
    co_await Engine::NextFrame{};
    FinishServices(false, reason);
}

void MetaManager::FinishServices(bool online, std::string_view reason) {
    // The first call to get through leaves `InitializingServices`, so a second one, for instance
    // from the catch block of `StartServices` after the callback has already answered, does
    // nothing.
    if (_state != MetaState::InitializingServices || _standingBy) return;
    try {
        std::shared_ptr<Engine::RemoteConfigService> remote = PlatformServices::Get().remoteConfig;
        // Being online without a remote config service also ends up with the local one, only
        // without the offline warning.
        if (!online || !remote) {
            // Offline nothing can arrive: the shipped settings, at once.
            if (!online)
                Engine::Log::Warning("Starting offline with the shipped settings: " + std::string(reason));
            auto shipped = std::make_shared<Engine::LocalRemoteConfigService>(std::filesystem::path{});
            shipped->Start();  // no file: no source
            remote = std::move(shipped);
        }
        // Stored before the manager that refers to it is made. The member is also declared before
        // `_remoteConfigManager`, so on destruction the manager goes first and the service after
        // it.
        _remoteConfigService = remote;
        _remoteConfigManager = std::make_unique<RemoteConfigManager>(*remote);
        _iapManager = std::make_unique<IAPManager>();
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("The services' start-up failed, starting offline: ") + failure.what());
        // If making the shop's manager threw, the settings manager already exists and is switched
        // to the shipped settings. If the failure came earlier there is none, and `Update` leaves
        // `Preload` without waiting for it.
        if (_remoteConfigManager) _remoteConfigManager->UseShippedSettings("the services' start-up failed");
    }
    // Reached after a caught failure too, so that start-up still goes on.
    ChangeState(MetaState::Preload);
}

void MetaManager::Update() {
    if (_standingBy) return;
    switch (_state) {
        case MetaState::Preload:
            if (!_remoteConfigManager) {
                ChangeState(MetaState::LoadingMainScene);
                break;
            }
            // Unscaled time keeps the wait for the settings independent of the game's time scale.
            _remoteConfigManager->Tick(Engine::Time::GetUnscaledDeltaTime());
            if (_remoteConfigManager->IsInitialized()) ChangeState(MetaState::LoadingMainScene);
            break;
        case MetaState::LoadingMainScene:
            if (loadingManager && loadingManager->IsLoaded())
                ChangeState(MetaState::FadingOutFromLoadingScene);
            break;
        case MetaState::FadingOutFromLoadingScene:
            if (_fadeOutCompleted) ChangeState(MetaState::UnloadingLoadingScene);
            break;
        case MetaState::UnloadingLoadingScene:
            // Catches an unload that was still running when the state began; one already finished
            // is handled inside `ChangeState`.
            CheckUnloading();
            break;
        case MetaState::FadingInToMainMenu:
            if (!_fadeInCompleted) break;
            if (const auto* tutorials = SaveLoadManager::GetSavable<Savables::TutorialData>();
                tutorials && tutorials->IsCompleted(Enums::TutorialType::Initial)) {
                ChangeState(MetaState::MainMenu);
            } else {
                ObserverSystem::ObserverService::instance->Notify(
                    ObserverSystem::ObserverEvent::Gameplay::OnGameplayType, false);
                ChangeState(MetaState::Gameplay);
                // The first runs are runs too: their ends are reported, so are their starts.
                AnalyticEventManager::SendGameStartEvent();
            }
            break;
        case MetaState::MainMenu:
            if (auto* energy = SaveLoadManager::GetSavable<Savables::EnergyData>())
                energy->CheckEnergyTimer();
            break;
        default:
            break;
    }
}

// The order of the steps matters: load the save, do the new state's own work, save, announce, and
// only then store the state. A listener must not change the state from within the announcement,
// because the assignment after it would overwrite the nested change.
void MetaManager::ChangeState(MetaState state) {
    // The test looks at the state being left, so the records are loaded before the announcement
    // below reaches a listener that may ask for them.
    if (_state == MetaState::Preload && !SaveLoadManager::IsInitialized()) {
        // Exactly once, after the remote settings are in: every record is built from them.
        SaveLoadManager::Initialize(PlatformServices::Get().dataFolder);
    }
    if (state == MetaState::UnloadingLoadingScene) {
        // The loading screen goes with its scene.
        loadingManager = nullptr;
        _unloading = Engine::SceneManager::UnloadScene(std::string(LoadingSceneName));
    }
    // Saving comes before the announcement, so whatever listeners change in answer to it is not
    // part of this save.
    if (state == MetaState::FadingInToMainMenu || state == MetaState::Gameplay)
        SaveLoadManager::SaveAllDirty();
    ObserverSystem::ObserverService::instance->Notify(
        ObserverSystem::ObserverEvent::OnMetaStateBegin::ForState(Utilities::EnumToString(state)));
    _state = state;
    // Must follow the assignment, since `CheckUnloading` tests `_state`. When the unload is
    // already done, the fade-in state starts within this same call.
    if (state == MetaState::UnloadingLoadingScene) CheckUnloading();
}

void MetaManager::CheckUnloading() {
    // A null operation counts as finished, so the flow does not get stuck when there is nothing to
    // wait for.
    if (_state != MetaState::UnloadingLoadingScene || (_unloading && !_unloading->IsDone())) return;
    _unloading.reset();
    ChangeState(MetaState::FadingInToMainMenu);
}

void MetaManager::OnPlayPressed() {
    // After the first press has started a run the state is `Gameplay`, so a second press is
    // ignored and the energy is spent once.
    if (_state != MetaState::MainMenu) return;
    auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    auto* energy = SaveLoadManager::GetSavable<Savables::EnergyData>();
    // Both records are needed before anything is spent: one gives the price, the other takes the
    // payment.
    if (!economy || !energy) return;
    // A refusal announces the shortage itself; the menu answers it.
    if (!economy->TrySpend("CURRENCY_ENERGY", energy->GetEnergyPerPlay(), false)) return;
    StartRun(false);
}

void MetaManager::OnTrialPressed() {
    if (_state != MetaState::MainMenu) return;
    StartRun(true);
}

void MetaManager::StartRun(bool trial) {
    // The run's type goes out before the state change, so a listener that reacts to the `Gameplay`
    // state already knows whether this is a trial.
    ObserverSystem::ObserverService::instance->Notify(ObserverSystem::ObserverEvent::Gameplay::OnGameplayType,
                                                      trial);
    ChangeState(MetaState::Gameplay);
    // Sent after the change, when `GetState()` already returns `Gameplay`.
    AnalyticEventManager::SendGameStartEvent();
}

void MetaManager::GoToMainMenu() {
    ChangeState(MetaState::FadingInToMainMenu);
}

void MetaManager::OnGameStateChanged(Enums::GameState state) {
    if (state != Enums::GameState::GameOver) return;
    if (AdManager* ads = AdManager::instance.Get())
        ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
    // The menu follows whether or not an interstitial was shown.
    ChangeState(MetaState::GameOverMenu);
}

void MetaManager::ClaimRunRewards(bool isTrial, float progress, bool doubled, bool advanceStage) {
    auto* stages = SaveLoadManager::GetSavable<Savables::StageData>();
    auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    // Checked together up front, so a claim never pays without advancing, or advances without
    // paying, because one record is absent.
    if (!stages || !economy) {
        Engine::Log::Error("The run's rewards cannot be paid: the progress records are not loaded");
        return;
    }
    // The rewards are taken before the stage moves on: `GetRewards` is passed no stage, and the
    // increases below change the record it is asked of.
    economy->Gain(stages->GetRewards(isTrial, progress, doubled, true));
    // A run that ended at progress 0.6 has been paid by now but leaves the stage as it was; only
    // 1.0 or more goes on.
    if (progress < 1.0f || !advanceStage) return;
    if (isTrial) {
        stages->IncreaseStage();
    } else {
        stages->IncreaseSubStage();
    }
}

void MetaManager::OnPurchaseClicked(std::string_view iapId, std::function<void()> callback) {
    // Before the catalogue exists the request is dropped and `callback` does not run.
    if (_iapManager) _iapManager->OnPurchaseClicked(iapId, std::move(callback));
}

const std::vector<std::shared_ptr<const RemoteSettings::IapItemSettings>>* MetaManager::GetIapSettings(
    Enums::ShopCategory category) const {
    return _iapManager ? _iapManager->GetSettings(category) : nullptr;
}

MetaManager::PowerSources MetaManager::GetPowerSources() {
    PowerSources sources;
    // An instance whose own settings are null takes the direct load as well, just as if there were
    // no instance.
    if (const MetaManager* self = instance.Get(); self && self->_statSettings) {
        sources.statSettings = self->_statSettings.get();
    } else {
        sources.statSettings =
            ResourceManager::Load<RemoteSettings::StatSettings>(std::string(StatSettingsPath)).get();
    }
    sources.items = SaveLoadManager::GetSavable<Savables::ItemData>();
    sources.talents = RegisteredTalents();
    return sources;
}

void MetaManager::SetTalentContribution(const ITalentContribution* talents) {
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    // Unregistering without an engine has nothing to remove, so a registrant may do it after the
    // engine is gone. Registering goes on and needs a current engine.
    if (!engine && !talents) return;
    Engine::Engine::Current().GetSystem<TalentRegistration>().talents = talents;
}

const ITalentContribution* MetaManager::GetTalentContribution() {
    return RegisteredTalents();
}

double MetaManager::GetTotalPower() {
    return GetTotalPower(GetPowerSources());
}

float MetaManager::GetTotalStat(Enums::Stat stat) {
    return GetTotalStat(stat, GetPowerSources());
}

double MetaManager::GetDph() {
    // The sources are gathered once, so the power and all four stats of one estimate come from the
    // same records.
    return GetDph(GetPowerSources());
}

double MetaManager::GetTotalPower(const PowerSources& sources) {
    using Utilities::Formulas;
    const double basePower = sources.statSettings ? sources.statSettings->basePower : 0.0;
    const double itemFlat =
        sources.items ? sources.items->GetFlatPower(false) : Formulas::BaseOwnedItemFlatPower;
    const double itemMultiplier =
        sources.items ? sources.items->GetPowerMultiplier(false) : Formulas::BaseEquippedItemPower;
    const double talentFlat = sources.talents ? sources.talents->GetFlatPower() : 0.0;
    // The neutral value of a factor is 1; a 0 here would wipe out the whole power when no talents
    // are registered.
    const double talentMultiplier = sources.talents ? sources.talents->GetPowerMultiplier() : 1.0;
    // With base power 10, no item record and no talents this is (10 + 100 + 0) * (0.8 * 1), about
    // 88.
    return (basePower + itemFlat + talentFlat) * (itemMultiplier * talentMultiplier);
}

float MetaManager::GetTotalStat(Enums::Stat stat, const PowerSources& sources) {
    const float items = sources.items ? sources.items->GetStat(stat) : 0.0f;
    const float talents = sources.talents ? sources.talents->GetStat(stat) : 0.0f;
    // The order of the additions is kept because single-precision sums round at each step, so
    // another order could change the last digits.
    return items + talents + BaseStat(sources.statSettings, stat);
}

double MetaManager::GetDph(const PowerSources& sources) {
    using Enums::Stat;
    const double power = GetTotalPower(sources);
    const double critChance = GetTotalStat(Stat::CritChance, sources);
    const double critDamage = GetTotalStat(Stat::CritDamageBonus, sources);
    const double blastDamage = GetTotalStat(Stat::BlastDamageBonus, sources);
    const double blastFill = GetTotalStat(Stat::BlastFill, sources);
    // With power 10, crit chance 0.5, crit damage 1, blast damage 0.5 and blast fill 20: 640 +
    // ((10 + 5) * 100 + 100) = 2240. The blast term stands outside the factor of 100.
    return power * 64.0 +
           ((power + power * critChance * critDamage) * 100.0 + power * blastDamage * blastFill);
}

}  // namespace Mirefold::Kavo2::Meta
