#pragma once

// What the tests of the run's pieces share: an engine with the event bus, the portal and the
// lanes, stats the test sets through a throw-away content folder, and a log of every notification.

#include "Gameplay/Managers/BuffManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/PortalManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Structs/Enums/DamageType.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "game/Gameplay/EventLog.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Kavo2::Testing {

/// One reported hit on the portal.
struct DealtDamage {
    double amount = 0.0;
    Enums::DamageType type = Enums::DamageType::Rune;
    bool crit = false;
    bool showFloatingText = false;
};

/// Whether `dealt` is `base` times a spread factor drawn from [0.95, 1.05] (in single precision),
/// as every hit on the portal is.
inline ::testing::AssertionResult WithinSpread(double dealt, double base) {
    const double low = base * static_cast<double>(0.95f);
    const double high = base * static_cast<double>(1.05f);
    if (dealt >= low && dealt <= high) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dealt << " is outside [" << low << ", " << high << "]";
}

/// The bus, the portal and the lanes on one services object, with base power 20 and the base
/// stats below; buffs start empty and the shared generator seeded.
class RunTest : public ::testing::Test {
protected:
    static constexpr float CritDamageBonus = 0.5f;
    static constexpr float BlastFill = 60.0f;
    static constexpr float BlastDamageBonus = 2.0f;

    RunTest() {
        content.Write("RemoteConfigSettings/StatSettings", R"({"$type": "StatSettings", "basePower": 20,
            "baseStats": {"pairs": [{"key": "CritDamageBonus", "value": 0.5}, {"key": "BlastFill", "value": 60},
                                    {"key": "BlastDamageBonus", "value": 2}]}})");
        Gameplay::BuffManager::RemoveAllBuffs();
        Engine::Random::InitState(7);
        services = &Engine::SceneObject::Create("Services");
        bus = &services->AddComponent<ObserverSystem::ObserverService>();
        bus->SetTracer(log);
        portal = &services->AddComponent<Gameplay::PortalManager>();
        services->AddComponent<Gameplay::EnemyManager>();
        engine.RunFrames(1);
        bus->Subscribe(ObserverSystem::ObserverEvent::Gameplay::OnDealDamage,
                       ObserverSystem::Handler<double, Enums::DamageType, bool, bool>::Bind(
                           this, 1, [this](double amount, Enums::DamageType type, bool crit, bool floating) {
                               damage.push_back({amount, type, crit, floating});
                           }));
        log->Clear();
    }
    ~RunTest() override { Gameplay::BuffManager::RemoveAllBuffs(); }

    /// A sub-stage record with portal hit points `hp`.
    static std::shared_ptr<SubStageSettings> SubStage(double hp) {
        auto settings = std::make_shared<SubStageSettings>();
        settings->subStage = 1;
        settings->name = "Stage_0_1";
        settings->hp = hp;
        return settings;
    }

    /// Enables the portal as a run entering `Started` does, then announces the state.
    void StartRun(double hp) {
        portal->Enable(SubStage(hp));
        SetState(Enums::GameState::Started);
    }
    void SetState(Enums::GameState state) {
        bus->Notify(ObserverSystem::ObserverEvent::Gameplay::OnGameStateChanged, state);
    }
    /// One enemy killed by a strike: the lanes turn its death into a portal hit, then the portal
    /// feeds its gauge.
    void Kill(bool crit = false) {
        bus->Notify(ObserverSystem::ObserverEvent::Gameplay::OnEnemyDeath, 1, false, crit);
    }

    static double Power() { return Gameplay::GameManager::GetTotalPower(); }

    Engine::Engine engine{{.rethrowExceptions = true}};
    TemporaryContent content;
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    Engine::SceneObject* services = nullptr;
    ObserverSystem::ObserverService* bus = nullptr;
    Gameplay::PortalManager* portal = nullptr;
    std::vector<DealtDamage> damage;
};

}  // namespace Mirefold::Kavo2::Testing
