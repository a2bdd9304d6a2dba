#pragma once

#include "engine/Core/Handle.h"
#include "engine/Services/AdNetwork.h"

#include <string>
#include <vector>

namespace Mirefold::Engine {

class Engine;
class HouseAdvertPanel;

/// Timings and switches of the local advert network. Seconds are unscaled frame time, so a
/// headless run at a fixed delta shows an advert for exactly `advertSeconds` ÷ delta frames.
struct LocalAdNetworkSettings {
    /// Reported with every advert event.
    std::string networkName = "house";
    /// From `Start` until the network reports its start-up complete.
    float startUpSeconds = 0.5f;
    /// The simulated load of an advert: after the start-up, after each show, after `LoadInterstitial`.
    float loadSeconds = 2.0f;
    /// How long the house advert stays on screen.
    float advertSeconds = 5.0f;
    /// No advert ever becomes available (tests, or trying the game's no-advert paths).
    bool noFill = false;
};

/// The advert network of the desktop build: it serves its own "house advert", a full-screen panel
/// shown for a few seconds, for both kinds of advert. Rewarded adverts load by themselves once the
/// network is up and again after each show; interstitials load when asked. Every callback is queued
/// and delivered from the frame loop's `Update` stage (after the components' updates), never inside
/// the call that caused it. Timers count unscaled frame time and stand still while the application
/// is paused.
///
/// A per-context system (`Engine::GetSystem<LocalAdNetwork>()`), or made directly; either way it
/// must die before its engine.
class LocalAdNetwork final : public AdNetwork {
public:
    explicit LocalAdNetwork(Engine& engine);
    LocalAdNetwork(Engine& engine, LocalAdNetworkSettings settings);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    /// Replaces the timings and name; takes effect for timers started afterwards. The no-fill
    /// switch is applied as by `SetNoFill`.
    void SetSettings(LocalAdNetworkSettings settings);
    const LocalAdNetworkSettings& GetSettings() const { return _settings; }

    /// On: what is loaded is dropped (an available rewarded advert reports unavailable) and nothing
    /// loads any more. Off again: loading resumes.
    void SetNoFill(bool noFill);

    std::string GetNetworkName() const override { return _settings.networkName; }
    void StartAdQualityMonitor(std::string_view appKey) override;
    void Start(std::string_view appKey) override;
    void SetPauseGameWhileShowing(bool pause) override { _pauseGame = pause; }
    void SetTrackNetworkState(bool track) override { _trackNetworkState = track; }
    void SetApplicationPaused(bool paused) override { _applicationPaused = paused; }
    void SetListener(AdNetworkListener* listener) override { _listener = listener; }

    bool IsRewardedAvailable() const override { return _rewardedAvailable; }
    void ShowRewarded(std::string_view placement) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return _interstitialReady; }
    void ShowInterstitial(std::string_view placement) override;

    /// Closes the advert on screen before its end, as a player leaving it does: a rewarded
    /// advert then pays nothing. Nothing when none is shown.
    void CloseAdvert();

    bool IsStarted() const { return _initialized; }
    bool IsAdQualityMonitorStarted() const { return _qualityMonitorStarted; }
    bool IsTrackingNetworkState() const { return _trackNetworkState; }
    /// Whether an advert is on screen, and for which placement.
    bool IsShowing() const { return _showing != Showing::None; }
    const std::string& GetShowingPlacement() const { return _placement; }
    /// Seconds the advert on screen has left (0 when none is shown).
    float GetRemainingSeconds() const { return IsShowing() ? _showRemaining : 0.0f; }
    /// The panel of the advert on screen; null when none is shown.
    HouseAdvertPanel* GetPanel() const;
    /// Callbacks waiting for the next delivery.
    std::size_t GetPendingCallbackCount() const { return _pending.size(); }

    /// The frame step: advances the timers, then delivers the queued callbacks in order.
    void Tick(float unscaledDeltaTime);

private:
    enum class Callback {
        Initialized,
        RewardedPaid,
        RewardedAvailable,
        RewardedUnavailable,
        RewardedClosed,
        RewardedShowFailed,
        InterstitialClosed,
        InterstitialShowFailed,
    };
    enum class Showing { None, Rewarded, Interstitial };

    void Queue(Callback callback) { _pending.push_back(callback); }
    void Deliver();
    void AdvanceTimers(float seconds);
    void StartRewardedLoad();
    void BeginShow(Showing kind, std::string_view placement);
    void EndShow(bool watched);

    Engine& _engine;
    int _stageCallbackId = 0;
    LocalAdNetworkSettings _settings;
    AdNetworkListener* _listener = nullptr;
    std::vector<Callback> _pending;

    bool _qualityMonitorStarted = false;
    bool _startRequested = false;
    bool _initialized = false;
    bool _pauseGame = false;
    bool _trackNetworkState = false;
    bool _applicationPaused = false;

    // A timer below 0 is not running.
    float _startTimer = -1.0f;
    float _rewardedLoadTimer = -1.0f;
    float _interstitialLoadTimer = -1.0f;
    bool _rewardedAvailable = false;
    bool _interstitialReady = false;

    Showing _showing = Showing::None;
    std::string _placement;
    float _showRemaining = 0.0f;
    Handle<HouseAdvertPanel> _panel;
    // The time scale to restore after an advert that stopped the game.
    float _timeScaleBeforeShow = 1.0f;
    bool _gameStopped = false;
};

}  // namespace Mirefold::Engine
