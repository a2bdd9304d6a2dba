#pragma once

#include "engine/Services/AnalyticsService.h"

#include <memory>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::Meta {

/// The game's analytics reports: the start and end of every run, every advert shown and the
/// designer events, sent to the analytics platform installed with `SetService`. Without one the
/// reports are dropped silently (tools, tests that do not look at them). Static; the platform is
/// installed in the current engine context and goes with it.
class AnalyticEventManager {
public:
    AnalyticEventManager() = delete;

    /// Installs the platform every report of the current engine context goes to (null: none).
    /// Shared, so the caller may keep it.
    static void SetService(std::shared_ptr<Engine::AnalyticsService> service);
    static Engine::AnalyticsService* GetService();

    /// The progression id of the stage being played: "{stage}_{subStage}" from the stage record at
    /// the moment of sending ("0_0" when no stage record is loaded).
    static std::string GetProgressionId();

    /// Progression start of the current stage; sent when a run (play or trial) has started.
    static void SendGameStartEvent();
    /// Progression complete of the current stage with score `progress` × 100 (single precision),
    /// rounded to the nearest integer with halves to the even neighbour. `progress` is clamped to
    /// [0, 1]; a value that is not a number counts as 0.
    static void SendGameEndEvent(float progress);
    /// The score `SendGameEndEvent` reports for `progress`.
    static int GetScore(float progress);
    /// A run's progress: 1 − `currentHp` ÷ `maxHp`, in single precision; 1 when the maximum is not
    /// positive (a portal without hit points is destroyed).
    static float GetProgress(double currentHp, double maxHp);

    /// An advert shown: its kind, the network's name and the placement it was asked for.
    static void SendAdShowEvent(Engine::AdKind kind, std::string_view networkName,
                                std::string_view placement);
    /// A designer event ("Shop:PackGranted:StarterPack"), optionally with a value.
    static void SendDesignEvent(std::string_view eventId);
    static void SendDesignEvent(std::string_view eventId, double value);
};

}  // namespace Mirefold::Kavo2::Meta
