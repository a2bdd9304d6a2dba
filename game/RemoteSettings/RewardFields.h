#pragma once

// The stored form of `Reward` in settings records: {"id", "amount"}. `Bonus` is never stored.

#include "Structs/Reward.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Engine::Serialization {

template <>
struct FieldsOf<Kavo2::Structs::Reward> {
    static constexpr auto Get() {
        using R = Kavo2::Structs::Reward;
        return std::tuple{Field{"id", &R::id}, Field{"amount", &R::amount}};
    }
};

}  // namespace Mirefold::Engine::Serialization
