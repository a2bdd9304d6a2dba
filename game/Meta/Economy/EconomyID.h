#pragma once

#include <string_view>

namespace Mirefold::Kavo2::Meta {

/// The fixed economy ids. Item ids and feature unlock ids are built by `Meta::EconomyIds`.
struct EconomyID {
    EconomyID() = delete;

    struct Currency {
        Currency() = delete;
        static constexpr std::string_view Gold = "CURRENCY_GOLD";
        static constexpr std::string_view Gem = "CURRENCY_GEM";
        static constexpr std::string_view Energy = "CURRENCY_ENERGY";
    };

    struct Special {
        Special() = delete;
        /// A positive balance switches forced adverts off and makes energy free.
        static constexpr std::string_view NoAd = "SPECIAL_NOAD";
    };
};

}  // namespace Mirefold::Kavo2::Meta
