#pragma once

#include "Structs/Enums/ObjectiveType.h"

#include <functional>

namespace Mirefold::Kavo2::Meta::Objective {

/// The one way objective progress enters: the records (stage advances, equips, summons, talent
/// draws) and the run (enemies, runes, spells) report here, and one receiver gets every report.
/// The objective tracker installs itself as that receiver when its first objective registers
/// (`ObjectiveEventTracker::Subscribe`), unless another receiver is installed already (a test's or
/// a tool's). With no receiver a report goes nowhere. The receiver belongs to the current engine
/// context: a new context starts without one, and without a context a report goes nowhere.
class ObjectiveReport {
public:
    using Receiver = std::function<void(Enums::ObjectiveType type, int value)>;

    /// Passes (type, value) to the receiver, if one is installed.
    static void GainProgress(Enums::ObjectiveType type, int value);
    /// Installs the receiver (an empty one removes it); returns the previous one.
    static Receiver SetReceiver(Receiver receiver);
    /// Whether a receiver is installed.
    static bool HasReceiver();

    /// The run's reports. An enemy killed by the hero's strike counts one `DefeatXEnemies` and,
    /// when `special`, one `DefeatXSpecialEnemies`; an instant kill (a blast, a wipe) or a kill in
    /// the menu's demonstration fight (`autoPlay`) counts nothing.
    static void ReportEnemyDeath(bool special, bool instantKill, bool autoPlay);
    /// One struck rune: `CollectXRunes` + 1.
    static void ReportRuneCollected();
    /// One skill activation: `CastXSpells` + 1.
    static void ReportSpellCast();
};

}  // namespace Mirefold::Kavo2::Meta::Objective
