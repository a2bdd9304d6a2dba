#pragma once

#include "Meta/Savables/Savable.h"
#include "RemoteSettings/EnergySettings.h"
#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Energy regeneration: the energy itself is the economy's "CURRENCY_ENERGY" balance; this record
/// keeps the moment from which the next energy is counted and regenerates one energy per
/// `secondsPerEnergy` up to `energyCap`, only while online. Settings from
/// "RemoteConfigSettings/EnergySettings", picked up on every load.
///
/// A clock set back (the gain time lies in the future) regenerates nothing until it has caught up
/// with the gain time again, which stays as it was (logged once): setting the clock back and
/// forward gives nothing twice and takes nothing away.
class EnergyData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.EnergyData";
    static constexpr const char* SettingsPath = "RemoteConfigSettings/EnergySettings";

    /// Energy balance ≥ `energyPerPlay`.
    bool HasEnergyToPlay() const;
    int GetEnergyPerPlay() const;
    int GetEnergyCap() const;
    int GetAdEnergyAmount() const;
    double GetEnergyGemCost() const;

    /// Regenerates the energy the elapsed time gives (see the class comment); called every frame
    /// while the main menu is shown.
    void CheckEnergyTimer();
    /// Seconds until the next energy: `secondsPerEnergy` − seconds since the last gain.
    double NextEnergyGainTime() const;
    /// Seconds until a run is affordable; meaningful only while energy is short.
    double NextEnergyToPlayTime() const;
    /// Seconds until the cap; meaningful only below the cap.
    double NextEnergyCapTime() const;

    Utilities::DateTime GetLastEnergyGainTime() const { return _lastEnergyGainTime; }

    /// A new game: grants the larger of `initialEnergy` and `energyCap` and starts the clock now. A
    /// save that already holds energy is only filled up to that amount.
    void OnFirstLoad() override;
    /// A loaded game: regenerates once for the time away.
    void OnNonFirstLoad() override;
    void LoadRemoteData() override;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_lastEnergyGainTime", &EnergyData::_lastEnergyGainTime}};
    }

private:
    double GetBalance() const;
    const RemoteSettings::EnergySettings& GetSettings() const;

    Utilities::DateTime _lastEnergyGainTime{};
    std::shared_ptr<const RemoteSettings::EnergySettings> _settings;
    bool _clockWarningShown = false;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
