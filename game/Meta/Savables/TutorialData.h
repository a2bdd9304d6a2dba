#pragma once

#include "Meta/Savables/Savable.h"
#include "Structs/Enums/TutorialType.h"
#include "engine/Serialization/Fields.h"

#include <set>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The first-encounter tutorials already completed; nothing removes one.
class TutorialData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.TutorialData";
    bool IsCompleted(Enums::TutorialType type) const { return _completedTutorials.contains(type); }
    /// True while any of `Initial`, `Jumper`, `Tank` is not completed.
    bool HasEnemyTutorial() const;
    /// Adds `type`; marks the record dirty only when it was not completed before.
    void CompleteTutorial(Enums::TutorialType type);

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_completedTutorials", &TutorialData::_completedTutorials}};
    }

private:
    std::set<Enums::TutorialType> _completedTutorials;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
