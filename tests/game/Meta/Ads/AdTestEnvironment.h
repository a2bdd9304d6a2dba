#pragma once

// What the advert tests share: the advert settings, the no-advert text, and an engine whose local
// advert network starts in 0.5 s, loads in 1 s and shows an advert for 2 s (at 1/60 s a frame: 30,
// 60 and 120 frames).

#include "engine/Core/Engine.h"
#include "engine/Services/LocalAdNetwork.h"
#include "game/Meta/MetaTestEnvironment.h"

namespace Mirefold::Kavo2::Testing {

class AdTest : public MetaTest {
protected:
    static constexpr int StartUpFrames = 30;
    static constexpr int LoadFrames = 60;
    static constexpr int AdvertFrames = 120;

    AdTest() {
        content.Write("RemoteConfigSettings/AdSettings/EnergyAdSettings",
                      R"({"$type": "TimedAttemptSettings", "cooldown": 600, "maxAttempt": 2})");
        content.Write("RemoteConfigSettings/AdSettings/DefaultAdSettings",
                      R"({"$type": "TimedAttemptSettings", "cooldown": 900, "maxAttempt": 3})");
        content.Write("RemoteConfigSettings/AdSettings/Interstitial/EndgameInt",
                      R"({"$type": "InterstitialSettings", "enabled": true, "cdCount": 3, "cdMinutes": 6})");
        Utilities::Language::SetTerms({{"Toast/NoAdAvailable", "No advert available"},
                                       {"Toast/RefreshesIn", "Refreshes in {0}"},
                                       {"Toast/NoConnection", "No connection"},
                                       {"TimeFormat/MS", "{0}:{1}"},
                                       {"TimeFormat/HM", "{0}h {1}m"},
                                       {"TimeFormat/DH", "{0}d {1}h"}},
                                      "Test");
        network = &engine.GetSystem<Engine::LocalAdNetwork>();
        Engine::LocalAdNetworkSettings settings;
        settings.startUpSeconds = 0.5f;
        settings.loadSeconds = 1.0f;
        settings.advertSeconds = 2.0f;
        network->SetSettings(settings);
    }

    Engine::LocalAdNetwork* network = nullptr;
};

}  // namespace Mirefold::Kavo2::Testing
