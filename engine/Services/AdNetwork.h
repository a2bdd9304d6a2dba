#pragma once

#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// What an advert network reports back. Every call arrives on the frame thread, from the frame
/// loop, never from inside a call into the network (so a handler may call the network again).
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;

    /// The network finished its start-up; adverts can be requested from now on.
    virtual void OnNetworkInitialized() {}
    /// A rewarded advert was watched to the end: the player earned the reward. May come before or
    /// after `OnRewardedClosed` of the same advert.
    virtual void OnRewardedPaid() {}
    /// A rewarded advert became available / stopped being available.
    virtual void OnRewardedAvailable() {}
    virtual void OnRewardedUnavailable() {}
    /// The rewarded advert on screen was closed (watched or not).
    virtual void OnRewardedClosed() {}
    /// A rewarded advert was asked for but could not be shown; nothing is paid.
    virtual void OnRewardedShowFailed() {}
    /// The interstitial on screen was closed.
    virtual void OnInterstitialClosed() {}
    /// An interstitial was asked for but could not be shown.
    virtual void OnInterstitialShowFailed() {}
};

/// An advert network: rewarded adverts (the player chooses to watch for a reward) and
/// interstitials (offered by the game), each with its availability, plus the network's ad-quality
/// monitor. Requests before the start-up completes are refused by the network (show failed).
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// The name reported with every advert event (per build).
    virtual std::string GetNetworkName() const = 0;

    /// Starts the ad-quality monitor for the application `appKey`.
    virtual void StartAdQualityMonitor(std::string_view appKey) = 0;
    /// Starts the network for `appKey`; `OnNetworkInitialized` follows once it is up. An empty
    /// key is refused with a logged error and the network never starts.
    virtual void Start(std::string_view appKey) = 0;
    /// Whether the network stops the game (time scale 0) while an advert is on screen.
    virtual void SetPauseGameWhileShowing(bool pause) = 0;
    /// Whether the network watches connectivity and reloads adverts when it returns.
    virtual void SetTrackNetworkState(bool track) = 0;
    /// The application was sent to the background (true) or came back (false).
    virtual void SetApplicationPaused(bool paused) = 0;

    /// The single listener (null removes it). Borrowed: remove it before it dies.
    virtual void SetListener(AdNetworkListener* listener) = 0;

    virtual bool IsRewardedAvailable() const = 0;
    /// Shows a rewarded advert for `placement`; reports paid/closed, or show failed.
    virtual void ShowRewarded(std::string_view placement) = 0;

    /// Starts loading an interstitial (nothing when one is ready or loading).
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    /// Shows the loaded interstitial for `placement`; reports closed, or show failed.
    virtual void ShowInterstitial(std::string_view placement) = 0;

    /// `key` with all but its first three characters hidden, for log lines: a key is never
    /// written out in full.
    static std::string MaskKey(std::string_view key) {
        constexpr std::size_t Shown = 3;
        if (key.size() <= Shown) return std::string(key.size(), '*');
        return std::string(key.substr(0, Shown)) + std::string(key.size() - Shown, '*');
    }
};

}  // namespace Mirefold::Engine
