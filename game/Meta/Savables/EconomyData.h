#pragma once

#include "Meta/Savables/Savable.h"
#include "Structs/Reward.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Everything the player owns, as a balance per economy id (currencies, item copies, feature
/// unlocks, the no-adverts token), with every change announced on the event bus. Ids are
/// upper-cased (ASCII) before use, so callers may pass any case; an absent id has balance 0.
/// The first record loaded, so every other record can read balances while it loads.
class EconomyData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.EconomyData";
    /// The balance of `id`; 0 when absent.
    double GetBalance(std::string_view id) const;
    /// Where the balance of `id` is kept, for readers that ask very often (the items); null until
    /// the id is first gained. Valid as long as the record: an id once in the table stays there.
    const double* FindBalance(std::string_view id) const;

    /// Adds `amount` (negative lowers it) and notifies, in order: id + "OnEconomy_BalanceChanged"
    /// (id, new balance), id + "OnEconomy_BalanceGained" (id, amount) and, with
    /// `openRewardPopup`, "OnEconomy_RewardsGained" (a new Reward of the id and amount); then
    /// marks the record dirty. An amount of exactly 0, or one that is not a finite number, does
    /// nothing (the latter is logged).
    void Gain(std::string_view id, double amount, bool openRewardPopup);
    /// `Gain(reward.id, reward.amount, true)` for each reward, in order.
    void Gain(std::span<const Structs::Reward> rewards);
    void Gain(std::span<const Structs::RewardPtr> rewards);

    /// Spends |amount| of `id` when the balance covers it: notifies id +
    /// "OnEconomy_BalanceChanged" (id, new balance) then id + "OnEconomy_BalanceSpent" (id,
    /// amount), marks the record dirty and succeeds. Otherwise, with `showToast`, notifies
    /// "UI_OnToast" with the localised shortage text; always notifies id +
    /// "OnEconomy_BalanceNotEnough" and fails. An id never gained cannot be spent, not even 0.
    /// "CURRENCY_ENERGY", written exactly so, is free while "SPECIAL_NOAD" is positive: it
    /// succeeds and changes nothing.
    bool TrySpend(std::string_view id, double amount, bool showToast);

    /// The whole table, ids upper-cased (read-only; for views and tools).
    const std::map<std::string, double>& GetBalances() const { return _balanceDictionary; }

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_balanceDictionary", &EconomyData::_balanceDictionary}};
    }

    /// Balances read from the file that are negative or not finite (a hand-edited or damaged
    /// save) are read as 0, each with an error logged.
    void OnNonFirstLoad() override;

private:
    void Spend(const std::string& id, double amount);
    /// `id` upper-cased into `_key`, whose storage every lookup reuses.
    const std::string& ToKey(std::string_view id) const;

    std::map<std::string, double> _balanceDictionary;
    mutable std::string _key;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
