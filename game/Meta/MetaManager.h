#pragma once

#include "Extensions/Singleton.h"
#include "Structs/Enums/Stat.h"

#include <memory>

namespace Mirefold::Kavo2::RemoteSettings {
struct StatSettings;
}

namespace Mirefold::Kavo2::Meta {

class ITalentContribution;
namespace Savables {
class ItemData;
}

/// The application's state machine and the answers it gives the whole game about the hero:
/// total power, total stats and the damage-per-hit estimate. A single-instance service of the
/// loading scene; the power queries are static and also work without an instance (tools, tests),
/// reading the shared stat settings themselves.
class MetaManager final : public Extensions::Singleton<MetaManager> {
public:
    /// The records a power or stat total is composed of. Any may be null: no stat settings means
    /// base power and base stats 0, no item record the items' starting values (flat 100,
    /// multiplier 0.8 in single precision, no stats), no talents nothing from talents.
    struct PowerSources {
        const RemoteSettings::StatSettings* statSettings = nullptr;
        const Savables::ItemData* items = nullptr;
        const ITalentContribution* talents = nullptr;
    };

    /// (base power + items' flat power + talents' flat power) * (items' multiplier * talents'
    /// multiplier), from the loaded records.
    static double GetTotalPower();
    /// Items' value + talents' value + base value of `stat`, added in that order in single
    /// precision, from the loaded records.
    static float GetTotalStat(Enums::Stat stat);
    /// Damage-per-hit estimate of the balancing tool, with P the total power:
    /// P * 64 + ((P + P * crit chance * crit damage bonus) * 100 + P * blast damage bonus * blast fill).
    static double GetDph();

    static double GetTotalPower(const PowerSources& sources);
    static float GetTotalStat(Enums::Stat stat, const PowerSources& sources);
    static double GetDph(const PowerSources& sources);

    /// The sources the queries above read: the stat settings loaded at start-up (or the shared
    /// record at "RemoteConfigSettings/StatSettings" without an instance), the loaded item record
    /// and the registered talent contribution.
    static PowerSources GetPowerSources();

    /// Registers what the talents contribute in the current engine context (null removes it). Not
    /// owned: the registrant unregisters before it dies.
    static void SetTalentContribution(const ITalentContribution* talents);
    /// The registered talent contribution; null when none is.
    static const ITalentContribution* GetTalentContribution();

    static constexpr std::string_view StatSettingsPath = "RemoteConfigSettings/StatSettings";

    /// The screen transition's flags: the transition clears one when its fade starts and sets it
    /// when the fade has finished; the state machine waits for them.
    void SetFadeOutComplete(bool complete) { _fadeOutCompleted = complete; }
    void SetFadeInComplete(bool complete) { _fadeInCompleted = complete; }
    bool IsFadeOutCompleted() const { return _fadeOutCompleted; }
    bool IsFadeInCompleted() const { return _fadeInCompleted; }

protected:
    /// Loads the stat settings.
    void Initialize() override;

private:
    bool _fadeOutCompleted = false;
    bool _fadeInCompleted = false;
    std::shared_ptr<RemoteSettings::StatSettings> _statSettings;
};

}  // namespace Mirefold::Kavo2::Meta
