/*
 * Turns progress through the chapters into economy balances, and reads those balances back to tell
 * what is unlocked. No state is kept here: the settings and the economy record are fetched again
 * on each call, and a balance above 0 is the sole mark of an unlock. OnPositionAdvanced pays
 * whatever a move crosses, gifts included, while GrantPassedFeatures fills the gaps of a loaded
 * save with features alone.
 */
#include "Meta/Economy/FeatureUnlocks.h"

#include "Meta/Economy/EconomyIds.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/FeatureUnlockSettings.h"
#include "Utility/EnumText.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Meta {

namespace {

using Milestone = RemoteSettings::FeatureUnlockSettings::Milestone;

std::shared_ptr<RemoteSettings::FeatureUnlockSettings> GetSettings() {
    return ResourceManager::Load<RemoteSettings::FeatureUnlockSettings>(
        std::string(FeatureUnlocks::SettingsPath));
}

/// The milestones lowest position first; equal positions keep their listed order.
std::vector<const Milestone*> InOrder(const RemoteSettings::FeatureUnlockSettings& settings) {
    // The pointers refer into `settings.milestones`, so the caller must hold the settings for as
    // long as it walks the result.
    std::vector<const Milestone*> ordered;
    for (const auto& milestone : settings.milestones) ordered.push_back(&milestone);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Milestone* a, const Milestone* b) {
        return a->cumulativeStage < b->cumulativeStage;
    });
    return ordered;
}

}  // namespace

void FeatureUnlocks::OnPositionAdvanced(int from, int to) {
    auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    const auto settings = GetSettings();
    if (!economy || !settings || to <= from) return;
    for (const Milestone* milestone : InOrder(*settings)) {
        // Open below and closed above: a move from 3 to 5 pays the milestones at 4 and 5, and a
        // following move from 5 to 6 pays only the one at 6.
        if (milestone->cumulativeStage <= from || milestone->cumulativeStage > to) continue;
        // Without the rewards popup: the position moves at the end of a run, whose own screens
        // are up then; the menu shows the new button as soon as the balance changes.
        for (const auto& reward : milestone->rewards) {
            if (reward) economy->Gain(reward->id, reward->amount, false);
        }
    }
}

void FeatureUnlocks::GrantPassedFeatures(int position) {
    auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    if (!economy) return;
    const auto settings = GetSettings();
    if (!settings) {
        Engine::Log::Warning("FeatureUnlocks: no milestones at " + std::string(SettingsPath) +
                             "; a feature screen shows only once something else grants it");
        return;
    }
    for (const Milestone* milestone : InOrder(*settings)) {
        // The list is sorted, so the first milestone past the position ends the walk.
        if (milestone->cumulativeStage > position) break;
        for (const auto& reward : milestone->rewards) {
            if (!reward || !GetFeatureOf(reward->id) || reward->amount <= 0) continue;
            // The balance test makes this repeatable on every load: a feature already held gains
            // nothing, and when two passed milestones grant the same feature only the lower one
            // pays.
            if (economy->GetBalance(reward->id) <= 0) economy->Gain(reward->id, reward->amount, false);
        }
    }
}

std::optional<int> FeatureUnlocks::GetUnlockPosition(Enums::FeatureType feature) {
    const auto settings = GetSettings();
    if (!settings) return std::nullopt;
    std::optional<int> lowest;
    for (const auto& milestone : settings->milestones) {
        const bool grants =
            std::any_of(milestone.rewards.begin(), milestone.rewards.end(),
                        [&](const auto& r) { return r && r->amount > 0 && GetFeatureOf(r->id) == feature; });
        // The settings may list milestones in any order, so the whole list is searched for the
        // minimum.
        if (grants && (!lowest || milestone.cumulativeStage < *lowest)) lowest = milestone.cumulativeStage;
    }
    return lowest;
}

bool FeatureUnlocks::IsUnlocked(Enums::FeatureType feature) {
    const auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    return economy && economy->GetBalance(EconomyIds::GetFeatureId(feature)) > 0;
}

std::optional<Enums::FeatureType> FeatureUnlocks::GetFeatureOf(std::string_view id) {
    // Built ids are in capitals, so the input is raised to capitals before comparing.
    const std::string upper = Utilities::ToUpperAscii(id);
    for (const auto feature : Utilities::EnumValues<Enums::FeatureType>()) {
        if (upper == EconomyIds::GetFeatureId(feature)) return feature;
    }
    return std::nullopt;
}

}  // namespace Mirefold::Kavo2::Meta
