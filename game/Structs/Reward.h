#pragma once

#include <memory>
#include <string>

namespace Mirefold::Kavo2::Structs {

/// An amount of one economy id: what a reward list, a pack, a login day or an objective step gives.
/// Settings records own the rewards they hold and share them read-only; code that changes an
/// amount builds its own `Reward`.
class Reward {
public:
    Reward() = default;
    /// Stores the three values unchanged: no upper-casing, no validation.
    Reward(std::string id, double amount, bool bonus) : id(std::move(id)), amount(amount), Bonus(bonus) {}

    /// Economy id: a currency, an item id, a feature unlock id or a special id.
    std::string id;
    /// How much; for items the number of copies.
    double amount = 0.0;
    /// An extra entry a doubling added. Never read from or written to settings data.
    bool Bonus = false;
};

/// Rewards travel in events and lists as shared references, so every reader sees the same object.
using RewardPtr = std::shared_ptr<Reward>;

}  // namespace Mirefold::Kavo2::Structs
