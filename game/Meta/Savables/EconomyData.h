#pragma once

// Stand-in until the save system lands: balances and their change events.

#include "Meta/Savables/Savable.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"

#include <map>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::Meta::Savables {

/// Every balance the player owns (stand-in).
class EconomyData : public Savable {
public:
    double GetBalance(std::string_view id) const {
        const auto found = _balanceDictionary.find(std::string(id));
        return found == _balanceDictionary.end() ? 0.0 : found->second;
    }
    void Gain(std::string_view text, double amount, bool /*openRewardPopup*/) {
        const std::string id(text);
        const double balance = _balanceDictionary[id] += amount;
        SetDirty();
        using ObserverSystem::ObserverEvent;
        ObserverSystem::ObserverService::instance->Notify(ObserverEvent::OnEconomy::BalanceChangedFor(id), id, balance);
        ObserverSystem::ObserverService::instance->Notify(ObserverEvent::OnEconomy::BalanceGainedFor(id), id, amount);
    }

private:
    std::map<std::string, double> _balanceDictionary;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
