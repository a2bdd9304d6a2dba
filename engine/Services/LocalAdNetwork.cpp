/*
 * Simulates an advert network with countdown timers instead of real requests. A frame callback
 * calls Tick, which first runs down the start-up, load and show timers and then hands queued
 * callbacks to the listener. Requests such as Start, ShowRewarded and CloseAdvert change state at
 * once but report through that same queue, so a caller learns the outcome from a later delivery.
 * Start has to finish its countdown before anything loads or shows. Both kinds of advert share a
 * single show slot, so one on screen blocks the other.
 */
#include "engine/Services/LocalAdNetwork.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Services/HouseAdvertPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Mirefold::Engine {

LocalAdNetwork::LocalAdNetwork(Engine& engine) : LocalAdNetwork(engine, LocalAdNetworkSettings{}) {}

LocalAdNetwork::LocalAdNetwork(Engine& engine, LocalAdNetworkSettings settings)
    : _engine(engine), _settings(std::move(settings)) {
    _stageCallbackId =
        _engine.AddStageCallback(FrameStage::Update, [this] { Tick(Time::GetUnscaledDeltaTime()); });
}

// The stage callback captures this object, so it has to be gone before the members are; the engine
// must still exist here.
LocalAdNetwork::~LocalAdNetwork() {
    _engine.RemoveStageCallback(_stageCallbackId);
}

void LocalAdNetwork::SetSettings(LocalAdNetworkSettings settings) {
    const bool noFill = settings.noFill;
    // Keeps the old switch in place during the move so that SetNoFill sees a real change and acts
    // on it. The new timings are stored first, so a load it starts already uses them.
    settings.noFill = _settings.noFill;
    _settings = std::move(settings);
    SetNoFill(noFill);
}

void LocalAdNetwork::SetNoFill(bool noFill) {
    if (_settings.noFill == noFill) return;
    _settings.noFill = noFill;
    if (noFill) {
        // A negative timer is not running, so this cancels loads under way. An advert already on
        // screen plays on to its end.
        _rewardedLoadTimer = -1.0f;
        _interstitialLoadTimer = -1.0f;
        _interstitialReady = false;
        if (_rewardedAvailable) {
            _rewardedAvailable = false;
            Queue(Callback::RewardedUnavailable);
        }
        return;
    }
    // During a rewarded show nothing is started here, because EndShow begins the next load. An
    // interstitial is not reloaded either; it waits for another LoadInterstitial.
    if (_initialized && !_rewardedAvailable && _showing != Showing::Rewarded) StartRewardedLoad();
}

void LocalAdNetwork::StartAdQualityMonitor(std::string_view appKey) {
    if (appKey.empty()) {
        Log::Error("Adverts: the ad-quality monitor needs an application key");
        return;
    }
    _qualityMonitorStarted = true;
    Log::Info("Adverts: ad-quality monitor started for application " + MaskKey(appKey));
}

void LocalAdNetwork::Start(std::string_view appKey) {
    if (appKey.empty()) {
        Log::Error("Adverts: the network cannot start without an application key");
        return;
    }
    // A repeated start does not restart the countdown. A call rejected for its empty key never
    // sets the flag, so a later call with a key still works.
    if (_startRequested) return;
    _startRequested = true;
    _startTimer = std::max(_settings.startUpSeconds, 0.0f);
    Log::Info("Adverts: network '" + _settings.networkName + "' starting for application " + MaskKey(appKey));
}

void LocalAdNetwork::StartRewardedLoad() {
    if (_settings.noFill) return;
    // Clamped because a negative value would mean "not running" and the load would never end; 0
    // finishes on the next tick that advances the timers.
    _rewardedLoadTimer = std::max(_settings.loadSeconds, 0.0f);
}

void LocalAdNetwork::ShowRewarded(std::string_view placement) {
    // A refused show changes no state and is reported solely through the queued callback.
    if (!_initialized || !_rewardedAvailable || IsShowing()) {
        Queue(Callback::RewardedShowFailed);
        return;
    }
    // The loaded advert is used up by being shown, so the listener hears it is unavailable before
    // it hears that the show closed.
    _rewardedAvailable = false;
    Queue(Callback::RewardedUnavailable);
    BeginShow(Showing::Rewarded, placement);
}

void LocalAdNetwork::LoadInterstitial() {
    // A load already running is left alone, so asking repeatedly does not push its end back.
    // Completion queues no callback; callers poll IsInterstitialReady.
    if (!_initialized || _settings.noFill || _interstitialReady || _interstitialLoadTimer >= 0.0f) return;
    _interstitialLoadTimer = std::max(_settings.loadSeconds, 0.0f);
}

void LocalAdNetwork::ShowInterstitial(std::string_view placement) {
    if (!_initialized || !_interstitialReady || IsShowing()) {
        Queue(Callback::InterstitialShowFailed);
        return;
    }
    _interstitialReady = false;
    BeginShow(Showing::Interstitial, placement);
}

void LocalAdNetwork::CloseAdvert() {
    if (IsShowing()) EndShow(false);
}

HouseAdvertPanel* LocalAdNetwork::GetPanel() const {
    return _panel.Get();
}

void LocalAdNetwork::BeginShow(Showing kind, std::string_view placement) {
    _showing = kind;
    _placement = std::string(placement);
    _showRemaining = std::max(_settings.advertSeconds, 0.0f);

    SceneObject& object = SceneObject::Create("HouseAdvert");
    // Keeps the panel's object alive when the game changes scene during the advert.
    DontDestroyOnLoad(&object);
    auto& panel = object.AddComponent<HouseAdvertPanel>();
    panel.title = _settings.networkName + " advert";
    panel.subtitle = kind == Showing::Rewarded ? "Rewarded video" : "Interstitial";
    panel.remainingSeconds = _showRemaining;
    _panel = Handle<HouseAdvertPanel>(&panel);

    // Stopping the time scale does not freeze the advert, since its countdown runs on unscaled
    // time. _gameStopped records that this show did the stopping.
    if (_pauseGame) {
        _timeScaleBeforeShow = Time::GetTimeScale();
        _gameStopped = true;
        Time::SetTimeScale(0.0f);
    }
}

void LocalAdNetwork::EndShow(bool watched) {
    // Saved before the reset, because the callbacks chosen below depend on which kind was on
    // screen.
    const Showing kind = _showing;
    _showing = Showing::None;
    _placement.clear();
    _showRemaining = 0.0f;
    if (HouseAdvertPanel* panel = _panel.Get()) Destroy(panel->GetSceneObject());
    _panel = {};
    // Goes by what BeginShow did, not by _pauseGame, so switching that setting during the show
    // makes no difference here.
    if (_gameStopped) {
        _gameStopped = false;
        // Something else that stopped the game meanwhile keeps it stopped.
        if (Time::GetTimeScale() == 0.0f) Time::SetTimeScale(_timeScaleBeforeShow);
    }

    if (kind == Showing::Rewarded) {
        // Payment is queued ahead of the close, so the listener knows about the reward by the time
        // it handles the closing. CloseAdvert passes false and skips it.
        if (watched) Queue(Callback::RewardedPaid);
        Queue(Callback::RewardedClosed);
        StartRewardedLoad();
    } else {
        Queue(Callback::InterstitialClosed);
    }
}

void LocalAdNetwork::Tick(float unscaledDeltaTime) {
    // Zero, negative, infinite and NaN steps leave the timers untouched. Callbacks already queued
    // are still delivered, even while the application is paused.
    if (!_applicationPaused && std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f) {
        AdvanceTimers(unscaledDeltaTime);
    }
    Deliver();
}

void LocalAdNetwork::AdvanceTimers(float seconds) {
    // A timer ends in the frame in which its remaining time reaches 0 (within rounding of the fixed
    // delta, so 5 s at 1/60 s take 300 frames and not 301). The loads run down first, so that one
    // started further down (by the end of a show, or by the start-up) counts from the next frame.
    constexpr float Epsilon = 1e-4f;
    // Returns true once per run, in the step that ends it, then marks the timer as stopped. With 2
    // s left and steps of 0.5 s, the fourth call returns true and later ones false.
    auto runDown = [&](float& timer) {
        if (timer < 0.0f) return false;
        timer -= seconds;
        if (timer > Epsilon) return false;
        timer = -1.0f;
        return true;
    };

    if (runDown(_rewardedLoadTimer) && !_settings.noFill) {
        _rewardedAvailable = true;
        Queue(Callback::RewardedAvailable);
    }
    if (runDown(_interstitialLoadTimer) && !_settings.noFill) _interstitialReady = true;

    if (IsShowing()) {
        _showRemaining -= seconds;
        if (HouseAdvertPanel* panel = _panel.Get()) panel->remainingSeconds = _showRemaining;
        if (_showRemaining <= Epsilon) EndShow(true);
    }
    if (runDown(_startTimer)) {
        _initialized = true;
        Queue(Callback::Initialized);
        StartRewardedLoad();
    }
}

void LocalAdNetwork::Deliver() {
    if (_pending.empty()) return;
    // What a handler causes is queued anew and delivered on the next frame.
    std::vector<Callback> batch;
    batch.swap(_pending);
    for (const Callback callback : batch) {
        // Read again for each callback because a handler may replace or clear the listener. With
        // none set, the callback is dropped, not kept for later.
        AdNetworkListener* listener = _listener;
        if (!listener) continue;
        switch (callback) {
            case Callback::Initialized:
                listener->OnNetworkInitialized();
                break;
            case Callback::RewardedPaid:
                listener->OnRewardedPaid();
                break;
            case Callback::RewardedAvailable:
                listener->OnRewardedAvailable();
                break;
            case Callback::RewardedUnavailable:
                listener->OnRewardedUnavailable();
                break;
            case Callback::RewardedClosed:
                listener->OnRewardedClosed();
                break;
            case Callback::RewardedShowFailed:
                listener->OnRewardedShowFailed();
                break;
            case Callback::InterstitialClosed:
                listener->OnInterstitialClosed();
                break;
            case Callback::InterstitialShowFailed:
                listener->OnInterstitialShowFailed();
                break;
        }
    }
}

}  // namespace Mirefold::Engine
