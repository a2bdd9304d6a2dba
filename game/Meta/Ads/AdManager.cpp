/*
 * Stands between the game and an advert network: it picks and starts the network, decides whether
 * an advert may be shown, and blocks input while one is up. Initialize chooses the network, and
 * the Try methods refuse everything until the network has answered with OnInitialized. A rewarded
 * request stores its callback, shows the advert and waits for the listener calls: success pays,
 * while closing or failure lifts the block. `_showingAdvert` is raised and lowered together with
 * the block, so one advert runs at a time.
 */
#include "Meta/Ads/AdManager.h"

#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/AdData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/Language.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Services/LocalAdNetwork.h"

#include <algorithm>
#include <utility>

#ifndef KAVO2_AD_APP_KEY
#error "KAVO2_AD_APP_KEY must be defined by the build (CMake cache variable KAVO2_AD_APP_KEY)"
#endif
#ifndef KAVO2_AD_NETWORK_NAME
#error "KAVO2_AD_NETWORK_NAME must be defined by the build (CMake cache variable KAVO2_AD_NETWORK_NAME)"
#endif

namespace Mirefold::Kavo2::Meta {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

const std::string_view AdManager::AppKey = KAVO2_AD_APP_KEY;
const std::string_view AdManager::NetworkName = KAVO2_AD_NETWORK_NAME;

namespace {
Engine::AdNetwork* configuredNetwork = nullptr;
}

// Exactly nine characters, each 0-9 or a-f; a capital letter fails, and so does an empty key.
bool AdManager::IsValidAppKey(std::string_view key) {
    return key.size() == 9 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Has to be called before Initialize, which reads the pointer once. Only the pointer is kept, so
// the network must outlive its use here.
void AdManager::UseNetwork(Engine::AdNetwork* network) {
    configuredNetwork = network;
}

void AdManager::Initialize() {
    if (configuredNetwork) {
        _network = configuredNetwork;
    } else {
        auto& local = Engine::Engine::Current().GetSystem<Engine::LocalAdNetwork>();
        // The current settings are copied and written back so that only the name changes.
        Engine::LocalAdNetworkSettings settings = local.GetSettings();
        settings.networkName = std::string(NetworkName);
        local.SetSettings(std::move(settings));
        _network = &local;
    }
    if (!IsValidAppKey(AppKey)) {
        Engine::Log::Error("Adverts: the application key of this build (" +
                           Engine::AdNetwork::MaskKey(AppKey) +
                           ") is not 9 lower-case hexadecimal digits; adverts stay off");
        // `_network` is already set but never started here, so `_initialized` stays false and both
        // Try methods turn requests away.
        return;
    }
    _network->StartAdQualityMonitor(AppKey);
    _network->SetPauseGameWhileShowing(true);
    _network->Start(AppKey);
}

void AdManager::OnEnable() {
    // Only the registered instance listens; a second manager would otherwise take over the
    // reports.
    if (_network && instance.Get() == this) _network->SetListener(this);
}

void AdManager::OnDisable() {
    // The same test keeps a duplicate that is being disabled from cutting off the real listener.
    if (_network && instance.Get() == this) _network->SetListener(nullptr);
}

void AdManager::OnApplicationPause(bool paused) {
    if (_network) _network->SetApplicationPaused(paused);
}

bool AdManager::IsAdvertFree() {
    const auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    // Before the save is loaded the player counts as not advert-free.
    return economy && economy->GetBalance(EconomyID::Special::NoAd) > 0.0;
}

bool AdManager::IsRewardedVideoAvailable() const {
    return _network && _network->IsRewardedAvailable();
}

bool AdManager::IsInterstitialReady() const {
    return _network && _network->IsInterstitialReady();
}

void AdManager::SetInputBlocked(bool blocked) {
    _showingAdvert = blocked;
    ObserverService::instance->Notify(ObserverEvent::ToggleInputBlock, blocked);
    ObserverService::instance->Notify(ObserverEvent::ToggleGameplayInputBlock, blocked);
}

bool AdManager::TryShowRewarded(RewardedType type, SuccessCallback successCallback,
                                std::string_view placement) {
    // The checks run from free to costly: the attempt is spent last, so a request refused for a
    // running or unavailable advert costs the player nothing.
    if (!_initialized || _showingAdvert) return false;
    if (!IsRewardedVideoAvailable()) {
        ObserverService::instance->Notify(ObserverEvent::UI::OnToast,
                                          Utilities::Language::GetString("Toast/NoAdAvailable"));
        return false;
    }
    if (type != RewardedType::none) {
        auto* adData = SaveLoadManager::GetSavable<Savables::AdData>();
        RewardedAdData* attempts = adData ? adData->GetRewardedAdData(type) : nullptr;
        if (!attempts) {
            Engine::Log::Error("Adverts: no attempt counter for rewarded type " +
                               std::to_string(static_cast<int>(type)));
            return false;
        }
        if (!attempts->TrySpendAttempt()) return false;
    }
    // Stored before showing, because for an advert-free player ShowRewardedVideo calls
    // OnRewardedSuccess before it returns.
    _rewardedSuccess = std::move(successCallback);
    ShowRewardedVideo(placement);
    return true;
}

bool AdManager::TryShowRewarded(SuccessCallback successCallback, std::string_view placement) {
    return TryShowRewarded(RewardedType::none, std::move(successCallback), placement);
}

void AdManager::ShowRewardedVideo(std::string_view placement) {
    AdManager* self = instance.Get();
    if (!self || !self->_network) return;
    // The reward is paid with no advert, so input is not blocked and no show event is sent.
    if (IsAdvertFree()) {
        self->OnRewardedSuccess();
        return;
    }
    // Blocked before the network is asked: if it reports a failure from inside the call, the block
    // is lifted afterwards and not set again.
    self->SetInputBlocked(true);
    self->_network->ShowRewarded(placement);
    AnalyticEventManager::SendAdShowEvent(Engine::AdKind::RewardedVideo, self->_network->GetNetworkName(),
                                          placement);
}

void AdManager::TryShowInterstitial(InterstitialType type, std::string_view placement) {
    if (!_initialized || _showingAdvert) return;
    if (!IsInterstitialReady()) return;
    if (type != InterstitialType::none) {
        auto* adData = SaveLoadManager::GetSavable<Savables::AdData>();
        InterstitialData* rule = adData ? adData->GetInterstitialData(type) : nullptr;
        // The rule is consulted only once an advert is ready, so TryShow is not called for one
        // that could not appear. A type with no rule shows nothing.
        if (!rule || !rule->TryShow()) return;
    }
    ShowInterstitial(placement);
}

void AdManager::ShowInterstitial(std::string_view placement) {
    Engine::Log::Info("Show Interstitial");
    AdManager* self = instance.Get();
    if (!self || !self->_network) return;
    if (IsAdvertFree()) return;
    self->SetInputBlocked(true);
    self->_network->ShowInterstitial(placement);
    AnalyticEventManager::SendAdShowEvent(Engine::AdKind::Interstitial, self->_network->GetNetworkName(),
                                          placement);
}

// Opens the Try methods and loads the first interstitial; OnInterstitialClosed loads each
// following one.
void AdManager::OnInitialized() {
    _initialized = true;
    _network->SetTrackNetworkState(true);
    _network->LoadInterstitial();
    Engine::Log::Info("Adverts: the network '" + _network->GetNetworkName() + "' is ready");
}

// A rewarded advert starts the interstitial rules over, whether or not a callback is waiting.
// Input stays blocked here, since the advert may still be on screen; OnAdClosed lifts the block.
void AdManager::OnRewardedSuccess() {
    if (auto* adData = SaveLoadManager::GetSavable<Savables::AdData>()) adData->ResetAllInterstitials();
    // Cleared before it runs, so a callback that asks for another advert keeps its own.
    SuccessCallback callback = std::move(_rewardedSuccess);
    // A moved-from callback is not certain to be empty, so it is cleared explicitly and a repeated
    // report cannot pay twice.
    _rewardedSuccess = nullptr;
    if (callback) callback();
}

void AdManager::OnAdAvailable() {
    ObserverService::instance->Notify(ObserverEvent::RewardedAvailabilityChanged, true);
}

void AdManager::OnAdUnavailable() {
    ObserverService::instance->Notify(ObserverEvent::RewardedAvailabilityChanged, false);
}

// Leaves `_rewardedSuccess` in place, so a success reported after closing still pays; the next
// accepted rewarded request replaces it.
void AdManager::OnAdClosed() {
    SetInputBlocked(false);
}

void AdManager::OnRewardedShowFailed() {
    // A failed advert pays nothing, not even by a late report.
    _rewardedSuccess = nullptr;
    OnAdShowFailed();
}

void AdManager::OnAdShowFailed() {
    SetInputBlocked(false);
}

void AdManager::OnInterstitialClosed() {
    SetInputBlocked(false);
    _network->LoadInterstitial();
}

}  // namespace Mirefold::Kavo2::Meta
