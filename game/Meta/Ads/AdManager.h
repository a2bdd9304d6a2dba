#pragma once

#include "Extensions/Singleton.h"
#include "Meta/Ads/InterstitialType.h"
#include "Meta/Ads/RewardedType.h"
#include "engine/Services/AdNetwork.h"

#include <functional>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::Meta {

/// The game's adverts: rewarded adverts that the player chooses to watch for a reward, and the
/// interstitial offered at the end of a run. A single-instance service that starts the advert
/// network at wake-up, blocks all input ("ToggleInputBlock", "ToggleGameplayInputBlock") while an
/// advert is on screen, calls the requester back once a rewarded advert has paid, and announces
/// rewarded availability ("RewardedAvailabilityChanged"). Owning "SPECIAL_NOAD" removes adverts:
/// interstitials are never shown and rewarded adverts pay at once without a video.
///
/// Attempts per rewarded type and the interstitial frequency rule live in the saved `AdData`.
/// Every network callback reaches it on the frame thread, while it is enabled.
class AdManager final : public Extensions::Singleton<AdManager>, private Engine::AdNetworkListener {
public:
    /// Called once the rewarded advert has paid (or at once for an advert-free owner).
    using SuccessCallback = std::function<void()>;

    /// The advert network's application key: 9 lower-case hexadecimal digits, set per build
    /// (the CMake cache variable KAVO2_AD_APP_KEY). Never logged in full.
    static const std::string_view AppKey;
    /// The network name reported with advert events, set per build (KAVO2_AD_NETWORK_NAME); the
    /// local network takes it as its name.
    static const std::string_view NetworkName;
    /// Whether `key` has the form of an application key.
    static bool IsValidAppKey(std::string_view key);

    /// The network every instance that wakes from now on uses (null: the engine context's
    /// `LocalAdNetwork`, named `NetworkName`). Borrowed: it must outlive those instances.
    static void UseNetwork(Engine::AdNetwork* network);
    /// The network this instance talks to.
    Engine::AdNetwork& GetNetwork() const { return *_network; }

    /// Asks for a rewarded advert of `type` for `placement`. False, with nothing shown, when the
    /// network has not started (silently), when another advert is on screen (silently), when no
    /// rewarded advert is available ("UI_OnToast" with "Toast/NoAdAvailable"), or when `type`'s
    /// attempts are used up (the attempt counter's toast). Otherwise spends one attempt of `type`
    /// (none for `none`), keeps `successCallback`, shows the advert (or pays at once for an
    /// advert-free owner) and returns true. The attempt stays spent if the advert then fails or
    /// is closed early.
    bool TryShowRewarded(RewardedType type, SuccessCallback successCallback, std::string_view placement);
    /// The same with type `none`: no attempt accounting (the requester guards its own attempts).
    bool TryShowRewarded(SuccessCallback successCallback, std::string_view placement);
    /// An occasion for an interstitial of `type` at `placement`: shown only when the network has
    /// started, an interstitial is ready, and `type` is `none` or its frequency rule says it is
    /// due, tested in that order (the rule counts only occasions that pass the first two).
    void TryShowInterstitial(InterstitialType type, std::string_view placement);

    /// Asked of the network: a rewarded advert can be shown now.
    bool IsRewardedVideoAvailable() const;
    /// Asked of the network: an interstitial is loaded.
    bool IsInterstitialReady() const;
    /// The network reported its start-up complete.
    bool IsInitialized() const { return _initialized; }
    /// An advert was asked for and has not closed or failed yet (input is blocked meanwhile).
    bool IsShowingAdvert() const { return _showingAdvert; }

    /// The showing steps of a rewarded advert: pays at once for an advert-free owner; otherwise
    /// blocks input, asks the network to show it and reports the advert event. Used by
    /// `TryShowRewarded`; does nothing without an instance.
    static void ShowRewardedVideo(std::string_view placement);
    /// The showing steps of an interstitial: nothing for an advert-free owner; otherwise blocks
    /// input, asks the network to show it and reports the advert event.
    static void ShowInterstitial(std::string_view placement);

    // The network's callbacks.
    /// Start-up complete: adverts may be asked for; the first interstitial starts loading.
    void OnInitialized();
    /// Restarts every interstitial rule, then runs and clears the kept success callback.
    void OnRewardedSuccess();
    /// "RewardedAvailabilityChanged" with true / false.
    void OnAdAvailable();
    void OnAdUnavailable();
    /// A rewarded advert closed: input is released. A kept callback may still be paid later.
    void OnAdClosed();
    /// An advert of either kind failed to show: input is released; nothing is paid.
    void OnAdShowFailed();
    /// The interstitial closed: input is released and the next one starts loading.
    void OnInterstitialClosed() override;

protected:
    /// Starts the network's ad-quality monitor and the network with `AppKey`.
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    // Engine::AdNetworkListener
    void OnNetworkInitialized() override { OnInitialized(); }
    void OnRewardedPaid() override { OnRewardedSuccess(); }
    void OnRewardedAvailable() override { OnAdAvailable(); }
    void OnRewardedUnavailable() override { OnAdUnavailable(); }
    void OnRewardedClosed() override { OnAdClosed(); }
    void OnRewardedShowFailed() override;
    void OnInterstitialShowFailed() override { OnAdShowFailed(); }

    static bool IsAdvertFree();
    void SetInputBlocked(bool blocked);

    Engine::AdNetwork* _network = nullptr;
    bool _initialized = false;
    SuccessCallback _rewardedSuccess;
    // Between asking the network to show and its closed or failed report; a second request
    // meanwhile is refused, so it cannot replace the callback of the advert on screen.
    bool _showingAdvert = false;
};

}  // namespace Mirefold::Kavo2::Meta
