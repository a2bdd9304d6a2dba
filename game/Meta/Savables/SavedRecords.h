#pragma once

#include "Meta/Savables/AdData.h"
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/JourneyData.h"
#include "Meta/Savables/Savable.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/StatisticsData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/Savables/TutorialData.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace Mirefold::Kavo2::Meta::Savables {

/// A saved record: a `Savable` that declares its save key.
template <class T>
concept SavedRecord = std::derived_from<T, Savable> && requires {
    { T::SaveKey } -> std::convertible_to<std::string_view>;
};

/// A list of saved record types, in order.
template <SavedRecord... Records>
struct RecordList {
    static constexpr std::size_t Count = sizeof...(Records);
    /// The records' save keys, in order.
    static constexpr std::array<std::string_view, Count> Keys{Records::SaveKey...};

    /// Calls `visit(std::type_identity<Record>{})` for every record, in order.
    template <class Visitor>
    static constexpr void ForEach(Visitor&& visit) {
        (visit(std::type_identity<Records>{}), ...);
    }
};

/// Every record of the save, listed once, in loading order: each record's load hooks may read
/// the records before it. Loading, the save's tests and its benchmark all walk this list.
using SavedRecords =
    RecordList<EconomyData, ItemData, SummonData, AdData, TalentData, DailyLoginData, SettingsData, StageData,
               EnergyData, TutorialData, JourneyData, StatisticsData>;

}  // namespace Mirefold::Kavo2::Meta::Savables
