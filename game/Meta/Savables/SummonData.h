#pragma once

#include "Meta/DailyAttempt.h"
#include "Meta/Savables/Savable.h"
#include "RemoteSettings/TimedAttemptSettings.h"
#include "Structs/Enums/SummonType.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Summons of weapons, hats and accessories: keeps per summon type the items summoned so far
/// (whose count sets the summon level and so the rarity odds), the advert summons made and the
/// daily allowance of advert summons, and performs the summons, granting every item through the
/// economy. Saved under "v1_Mirefold.Kavo2.Meta.Savables.SummonData"; loaded third, after the
/// economy and the items it grants through.
class SummonData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.SummonData";
    static constexpr std::string_view AdSettingsPath = "RemoteConfigSettings/AdSettings/SummonAdSettings";

    /// A small summon of `Formulas::MinSummonCount` (11) items; the price is the caller's.
    void SummonMin(Enums::SummonType type, bool autoEquip);
    /// A large summon of `Formulas::MaxSummonCount` (35) items; the price is the caller's.
    void SummonMax(Enums::SummonType type, bool autoEquip);
    /// When the type's daily advert allowance is ready, asks for a rewarded advert at placement
    /// "summon_{type}"; once it has paid: counts the advert, summons `GetAdCount(type)` items as
    /// it stood before, notifies "OnSummon_WithAd" and counts the day's use. Otherwise nothing.
    /// A new day opens the day's allowance first, also while the game stays open.
    void SummonWithAd(Enums::SummonType type, bool autoEquip);

    /// Items of the next advert summon: advert summons made + 11, within 11..35.
    int GetAdCount(Enums::SummonType type) const;
    /// The type's daily advert allowance; null for a type without one.
    const DailyAttempt* GetAdAttempt(Enums::SummonType type) const;
    DailyAttempt* GetAdAttempt(Enums::SummonType type);
    /// Whether some type's advert summon is ready now (a new day opens the day's allowance first).
    bool AnyAdAvailable();
    /// Items summoned of `type` so far; 0 when none.
    int GetTotalItemCount(Enums::SummonType type) const;
    /// Advert summons made of `type`; 0 when none.
    int GetAdSummonCount(Enums::SummonType type) const;

    /// "summon_" + the type's name.
    static std::string GetAdPlacement(Enums::SummonType type);

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_totalItemCount", &SummonData::_totalItemCount},
                          Field{"_adCount", &SummonData::_adCount},
                          Field{"_dailyAdAttempts", &SummonData::_dailyAdAttempts}};
    }

    /// A new game gets an empty daily allowance per summon type.
    void OnFirstLoad() override;
    /// Attaches the advert settings to every daily allowance and starts a new day when due.
    void OnEveryLoad() override;

private:
    /// The batch: `count` items, each of a rarity drawn from the odds of the type's total so far
    /// (so a batch that crosses a summon level changes odds part way), granted and counted; then
    /// the optional upgrade and equip, the summon objective report and the dirty mark. Throws
    /// std::invalid_argument for a type that summons into no slot.
    void Summon(int count, Enums::SummonType type, bool autoEquip);
    /// What the advert pays, on the record loaded when it pays.
    void OnAdSummonPaid(Enums::SummonType type, bool autoEquip);

    std::map<Enums::SummonType, int> _totalItemCount;
    std::map<Enums::SummonType, int> _adCount;
    std::map<Enums::SummonType, DailyAttempt> _dailyAdAttempts;
    std::shared_ptr<RemoteSettings::TimedAttemptSettings> _adSettings;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
