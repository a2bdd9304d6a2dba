#include "Meta/MetaManager.h"

#include "Meta/ITalentContribution.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/StatSettings.h"
#include "Utility/Formulas.h"
#include "engine/Core/Engine.h"

namespace Mirefold::Kavo2::Meta {

namespace {
/// The talents' share of the power in the current engine context (the talent record registers it).
struct TalentRegistration {
    const ITalentContribution* talents = nullptr;
};

const ITalentContribution* RegisteredTalents() {
    const Engine::Engine* engine = Engine::Engine::TryCurrent();
    const TalentRegistration* registration = engine ? engine->FindSystem<TalentRegistration>() : nullptr;
    return registration ? registration->talents : nullptr;
}

float BaseStat(const RemoteSettings::StatSettings* settings, Enums::Stat stat) {
    if (!settings) return 0.0f;
    const auto found = settings->baseStats.find(stat);
    return found == settings->baseStats.end() ? 0.0f : found->second;
}
}  // namespace

void MetaManager::Initialize() {
    _statSettings = ResourceManager::Load<RemoteSettings::StatSettings>(std::string(StatSettingsPath));
}

MetaManager::PowerSources MetaManager::GetPowerSources() {
    PowerSources sources;
    if (const MetaManager* self = instance.Get(); self && self->_statSettings) {
        sources.statSettings = self->_statSettings.get();
    } else {
        sources.statSettings =
            ResourceManager::Load<RemoteSettings::StatSettings>(std::string(StatSettingsPath)).get();
    }
    sources.items = SaveLoadManager::GetSavable<Savables::ItemData>();
    sources.talents = RegisteredTalents();
    return sources;
}

void MetaManager::SetTalentContribution(const ITalentContribution* talents) {
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    if (!engine && !talents) return;
    Engine::Engine::Current().GetSystem<TalentRegistration>().talents = talents;
}

const ITalentContribution* MetaManager::GetTalentContribution() {
    return RegisteredTalents();
}

double MetaManager::GetTotalPower() {
    return GetTotalPower(GetPowerSources());
}

float MetaManager::GetTotalStat(Enums::Stat stat) {
    return GetTotalStat(stat, GetPowerSources());
}

double MetaManager::GetDph() {
    return GetDph(GetPowerSources());
}

double MetaManager::GetTotalPower(const PowerSources& sources) {
    using Utilities::Formulas;
    const double basePower = sources.statSettings ? sources.statSettings->basePower : 0.0;
    const double itemFlat =
        sources.items ? sources.items->GetFlatPower(false) : Formulas::BaseOwnedItemFlatPower;
    const double itemMultiplier =
        sources.items ? sources.items->GetPowerMultiplier(false) : Formulas::BaseEquippedItemPower;
    const double talentFlat = sources.talents ? sources.talents->GetFlatPower() : 0.0;
    const double talentMultiplier = sources.talents ? sources.talents->GetPowerMultiplier() : 1.0;
    return (basePower + itemFlat + talentFlat) * (itemMultiplier * talentMultiplier);
}

float MetaManager::GetTotalStat(Enums::Stat stat, const PowerSources& sources) {
    const float items = sources.items ? sources.items->GetStat(stat) : 0.0f;
    const float talents = sources.talents ? sources.talents->GetStat(stat) : 0.0f;
    return items + talents + BaseStat(sources.statSettings, stat);
}

double MetaManager::GetDph(const PowerSources& sources) {
    using Enums::Stat;
    const double power = GetTotalPower(sources);
    const double critChance = GetTotalStat(Stat::CritChance, sources);
    const double critDamage = GetTotalStat(Stat::CritDamageBonus, sources);
    const double blastDamage = GetTotalStat(Stat::BlastDamageBonus, sources);
    const double blastFill = GetTotalStat(Stat::BlastFill, sources);
    return power * 64.0 +
           ((power + power * critChance * critDamage) * 100.0 + power * blastDamage * blastFill);
}

}  // namespace Mirefold::Kavo2::Meta
