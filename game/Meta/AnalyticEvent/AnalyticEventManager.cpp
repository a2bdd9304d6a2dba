/*
 * Turns moments of play into calls on the analytics service held by the current engine context.
 * Each sender looks the service up anew and returns quietly when there is none, so reports made
 * before SetService are lost rather than queued. Run reports take their id from the stage record
 * at the moment of the call, and the end report adds a whole score from 0 to 100.
 */
#include "Meta/AnalyticEvent/AnalyticEventManager.h"

#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "Utility/Math.h"
#include "engine/Core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Mirefold::Kavo2::Meta {

namespace {
/// The current engine context's platform.
struct InstalledService {
    std::shared_ptr<Engine::AnalyticsService> service;
};
}  // namespace

void AnalyticEventManager::SetService(std::shared_ptr<Engine::AnalyticsService> value) {
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    // Clearing without an engine context has nothing to undo and passes; only installing a real
    // service there throws.
    if (!engine && !value) return;
    if (!engine) throw std::logic_error("AnalyticEventManager::SetService needs an engine context");
    engine->GetSystem<InstalledService>().service = std::move(value);
}

Engine::AnalyticsService* AnalyticEventManager::GetService() {
    const Engine::Engine* engine = Engine::Engine::TryCurrent();
    const InstalledService* installed = engine ? engine->FindSystem<InstalledService>() : nullptr;
    return installed ? installed->service.get() : nullptr;
}

std::string AnalyticEventManager::GetProgressionId() {
    const auto* stage = SaveLoadManager::GetSavable<Savables::StageData>();
    const int stageIndex = stage ? stage->GetCurrentStage() : 0;
    const int subStage = stage ? stage->GetCurrentSubStage() : 0;
    return std::to_string(stageIndex) + "_" + std::to_string(subStage);
}

void AnalyticEventManager::SendGameStartEvent() {
    Engine::AnalyticsService* service = GetService();
    if (!service) return;
    service->SendProgressionEvent(Engine::ProgressionStatus::Start, GetProgressionId());
}

int AnalyticEventManager::GetScore(float progress) {
    // This must come before the clamp: ordered comparisons with NaN are false, so std::clamp would
    // let it through to the rounding.
    if (std::isnan(progress)) progress = 0.0f;
    progress = std::clamp(progress, 0.0f, 1.0f);
    const float score = progress * 100.0f;
    // Halves go to the even neighbour (37.5 → 38, 12.5 → 12).
    return Utilities::Math::RoundToEven(score);
}

float AnalyticEventManager::GetProgress(double currentHp, double maxHp) {
    // Written as a negated test so that a NaN maximum also takes this exit. With 25 of 100 hit
    // points left the result is 0.75, which GetScore turns into 75.
    if (!(maxHp > 0.0)) return 1.0f;
    // The ratio is taken in double first: hit points of late stages exceed the float range.
    return 1.0f - static_cast<float>(currentHp / maxHp);
}

void AnalyticEventManager::SendGameEndEvent(float progress) {
    Engine::AnalyticsService* service = GetService();
    if (!service) return;
    // The id is read here, so the stage record must not move on to the next stage before this
    // call.
    service->SendProgressionEvent(Engine::ProgressionStatus::Complete, GetProgressionId(),
                                  GetScore(progress));
}

void AnalyticEventManager::SendAdShowEvent(Engine::AdKind kind, std::string_view networkName,
                                           std::string_view placement) {
    Engine::AnalyticsService* service = GetService();
    if (!service) return;
    service->SendAdEvent(Engine::AdAction::Show, kind, networkName, placement);
}

void AnalyticEventManager::SendDesignEvent(std::string_view eventId) {
    if (Engine::AnalyticsService* service = GetService()) service->SendDesignEvent(eventId);
}

void AnalyticEventManager::SendDesignEvent(std::string_view eventId, double value) {
    if (Engine::AnalyticsService* service = GetService()) service->SendDesignEvent(eventId, value);
}

}  // namespace Mirefold::Kavo2::Meta
