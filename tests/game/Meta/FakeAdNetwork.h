#pragma once

// An advert network the test drives by hand, and the advert service over it.

#include "Meta/Ads/AdManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/AdNetwork.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Kavo2::Testing {

/// Starts at once, has a rewarded advert whenever `available`, records the placements shown and
/// reports back only when the test says so.
class FakeAdNetwork final : public Engine::AdNetwork {
public:
    std::string GetNetworkName() const override { return "Fake"; }
    void StartAdQualityMonitor(std::string_view) override {}
    void Start(std::string_view) override { _started = true; }
    void SetPauseGameWhileShowing(bool) override {}
    void SetTrackNetworkState(bool) override {}
    void SetApplicationPaused(bool) override {}
    void SetListener(Engine::AdNetworkListener* listener) override {
        _listener = listener;
        if (_listener && _started) _listener->OnNetworkInitialized();
    }
    bool IsRewardedAvailable() const override { return available; }
    void ShowRewarded(std::string_view placement) override { shown.emplace_back(placement); }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial(std::string_view) override {}

    /// The advert on screen was watched to the end and closed.
    void WatchToTheEnd() {
        _listener->OnRewardedPaid();
        _listener->OnRewardedClosed();
    }
    /// The advert on screen was closed early: nothing is paid.
    void CloseEarly() { _listener->OnRewardedClosed(); }

    bool available = true;
    std::vector<std::string> shown;

private:
    Engine::AdNetworkListener* _listener = nullptr;
    bool _started = false;
};

/// The advert service over a fake network, for the life of the test.
class FakeAdvertService {
public:
    FakeAdvertService() {
        Meta::AdManager::UseNetwork(&network);
        _object = &Engine::SceneObject::Create("Ads");
        _object->AddComponent<Meta::AdManager>();
    }
    /// The service goes before its network.
    ~FakeAdvertService() {
        Engine::Destroy(_object);
        Engine::Engine::Current().FlushDestroyed();
        Meta::AdManager::UseNetwork(nullptr);
    }
    FakeAdvertService(const FakeAdvertService&) = delete;
    FakeAdvertService& operator=(const FakeAdvertService&) = delete;

    FakeAdNetwork network;

private:
    Engine::SceneObject* _object = nullptr;
};

}  // namespace Mirefold::Kavo2::Testing
