#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// Energy regeneration and prices; "RemoteConfigSettings/EnergySettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct EnergySettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Seconds to regenerate one energy.
    int secondsPerEnergy = 0;
    /// Regeneration stops once the energy balance reaches this.
    int energyCap = 0;
    /// Energy a regular run costs (trials are free).
    int energyPerPlay = 0;
    /// Energy of a new game; it receives the larger of this and `energyCap`.
    int initialEnergy = 0;
    /// Energy granted by one energy advert or one gem refill.
    int adEnergyAmount = 0;
    /// Gem price of one refill.
    double energyGemPrice = 0.0;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = EnergySettings;
        return std::tuple{
            Field{"secondsPerEnergy", &S::secondsPerEnergy}, Field{"energyCap", &S::energyCap},
            Field{"energyPerPlay", &S::energyPerPlay},       Field{"initialEnergy", &S::initialEnergy},
            Field{"adEnergyAmount", &S::adEnergyAmount},     Field{"energyGemPrice", &S::energyGemPrice}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
