#pragma once

#include "Structs/Enums/Stat.h"

namespace Mirefold::Kavo2::Meta {

/// What the talents add to the hero's power and stats, as `MetaManager` composes them: flat power
/// (`Formulas::GetFlatTalentPower` of the talent draws), a power multiplier
/// (`Formulas::GetTalentPowerMultiplier` of the `PowerMultiplier` talent's level) and a value per
/// stat (level * increase per level). The talent record implements it and registers itself with
/// `MetaManager::SetTalentContribution`; until one is registered the talents add nothing.
class ITalentContribution {
public:
    virtual ~ITalentContribution() = default;
    virtual double GetFlatPower() const = 0;
    virtual double GetPowerMultiplier() const = 0;
    virtual float GetStat(Enums::Stat stat) const = 0;
};

}  // namespace Mirefold::Kavo2::Meta
