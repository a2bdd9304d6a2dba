#include "Meta/Savables/EconomyData.h"

#include "Meta/Economy/EconomyID.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "Utility/UpperCase.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Mirefold::Kavo2::Meta::Savables {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

/// An economy id followed by an event suffix, built on the stack when it fits: a summon gains item
/// after item, and allocating each gain's identifiers showed in the balancing tool's runs. Each
/// gain or spend has its own (a listener may gain again while the outer one is announced).
class EventIdentifier {
public:
    EventIdentifier(std::string_view id, std::string_view suffix)
        : _idLength(id.size()), _onHeap(id.size() + MaxSuffix > sizeof _text) {
        if (_onHeap) {
            _long.reserve(id.size() + MaxSuffix);
            _long.assign(id);
        } else {
            std::memcpy(_text, id.data(), id.size());
        }
        SetSuffix(suffix);
    }

    /// The same id followed by `suffix` instead.
    std::string_view WithSuffix(std::string_view suffix) {
        SetSuffix(suffix);
        return *this;
    }

    operator std::string_view() const {
        return _onHeap ? std::string_view(_long) : std::string_view(_text, _length);
    }

private:
    // The longest event suffix.
    static constexpr std::size_t MaxSuffix = 32;

    void SetSuffix(std::string_view suffix) {
        if (_onHeap) {
            _long.resize(_idLength);
            _long.append(suffix);
        } else {
            std::memcpy(_text + _idLength, suffix.data(), std::min(suffix.size(), MaxSuffix));
            _length = _idLength + std::min(suffix.size(), MaxSuffix);
        }
    }

    char _text[96];
    std::size_t _idLength;
    bool _onHeap;  // an id too long for the buffer
    std::size_t _length = 0;
    std::string _long;
};

}  // namespace

void EconomyData::OnNonFirstLoad() {
    for (auto& [id, balance] : _balanceDictionary) {
        if (std::isfinite(balance) && balance >= 0.0) continue;
        Engine::Log::Error("Save: " + GetPrefix() + "._balanceDictionary[\"" + id + "\"] was " +
                           std::to_string(balance) + "; a balance below 0 or not finite is read as 0");
        balance = 0.0;
        SetDirty();
    }
}

const std::string& EconomyData::ToKey(std::string_view id) const {
    Utilities::ToUpperInvariant(id, _key);
    return _key;
}

double EconomyData::GetBalance(std::string_view id) const {
    const auto found = _balanceDictionary.find(ToKey(id));
    return found == _balanceDictionary.end() ? 0.0 : found->second;
}

const double* EconomyData::FindBalance(std::string_view id) const {
    const auto found = _balanceDictionary.find(ToKey(id));
    return found == _balanceDictionary.end() ? nullptr : &found->second;
}

void EconomyData::Gain(std::string_view id, double amount, bool openRewardPopup) {
    if (amount == 0.0) return;
    if (!std::isfinite(amount)) {
        // A balance that is not a number could not be saved and would cost the whole table.
        Engine::Log::Error("Economy: refused to gain a non-finite amount of " + ToKey(id));
        return;
    }
    auto entry = _balanceDictionary.find(ToKey(id));
    if (entry == _balanceDictionary.end()) entry = _balanceDictionary.emplace(_key, 0.0).first;
    // The table's own key: listeners may look balances up (reusing the lookup key) meanwhile, and
    // an entry once in the table stays there.
    const std::string& key = entry->first;
    entry->second += amount;
    const double newBalance = entry->second;

    ObserverService& bus = *ObserverService::instance;
    EventIdentifier identifier(key, ObserverEvent::OnEconomy::BalanceChanged);
    bus.Notify(std::string_view(identifier), key, newBalance);
    bus.Notify(identifier.WithSuffix(ObserverEvent::OnEconomy::BalanceGained), key, amount);
    // The reward is made only for someone to receive it (the balancing tool's players have no
    // reward screens).
    if (openRewardPopup && bus.IsHeard(ObserverEvent::OnEconomy::RewardsGained)) {
        bus.Notify(ObserverEvent::OnEconomy::RewardsGained,
                   std::make_shared<Structs::Reward>(key, amount, false));
    }
    SetDirty();
}

void EconomyData::Gain(std::span<const Structs::Reward> rewards) {
    for (const auto& reward : rewards) Gain(reward.id, reward.amount, true);
}

void EconomyData::Gain(std::span<const Structs::RewardPtr> rewards) {
    for (const auto& reward : rewards) {
        if (reward) Gain(reward->id, reward->amount, true);
    }
}

bool EconomyData::TrySpend(std::string_view id, double amount, bool showToast) {
    if (id == EconomyID::Currency::Energy && GetBalance(EconomyID::Special::NoAd) > 0.0) return true;

    amount = std::abs(amount);
    const auto found = _balanceDictionary.find(ToKey(id));
    if (found != _balanceDictionary.end() && found->second >= amount) {
        Spend(found->first, amount);  // the table's own key: listeners reuse the lookup key
        return true;
    }
    const std::string key = _key;  // the lookup key is reused by whatever listens below
    if (showToast) {
        const std::string text =
            Utilities::Language::Format(Utilities::Language::GetString("Toast/NotEnoughX"),
                                        Utilities::Language::GetString("Economy/" + key));
        ObserverService::instance->Notify(ObserverEvent::UI::OnToast, text);
    }
    ObserverService::instance->Notify(key + std::string(ObserverEvent::OnEconomy::BalanceNotEnough));
    return false;
}

void EconomyData::Spend(const std::string& id, double amount) {
    double& balance = _balanceDictionary[id];
    balance -= amount;
    const double newBalance = balance;
    ObserverService& bus = *ObserverService::instance;
    EventIdentifier identifier(id, ObserverEvent::OnEconomy::BalanceChanged);
    bus.Notify(std::string_view(identifier), id, newBalance);
    bus.Notify(identifier.WithSuffix(ObserverEvent::OnEconomy::BalanceSpent), id, amount);
    SetDirty();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
