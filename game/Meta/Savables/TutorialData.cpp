/*
 * Derives the open enemy tutorials from the set of completed types and dirties the record only
 * when that set really grows.
 */
#include "Meta/Savables/TutorialData.h"

namespace Mirefold::Kavo2::Meta::Savables {

using Enums::TutorialType;

bool TutorialData::HasEnemyTutorial() const {
    return !IsCompleted(TutorialType::Initial) || !IsCompleted(TutorialType::Jumper) ||
           !IsCompleted(TutorialType::Tank);
}

void TutorialData::CompleteTutorial(TutorialType type) {
    if (_completedTutorials.insert(type).second) SetDirty();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
