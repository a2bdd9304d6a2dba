/*
 * Starts and stops the summon categories together with the screen, and looks after the summoning
 * sequence, which is moved out to the popup's own parent on opening.
 */
#include "UI/Popups/SummonPopup.h"

#include "UI/Summon/SummonCategory.h"
#include "UI/Summon/SummonSequence.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::UI::Menu::Summon {

void SummonPopup::Open() {
    CustomPopup::Open();
    if (summoning) summoning->GetTransform().SetParent(GetTransform().GetParent(), false);
    for (SummonCategory* category : categories)
        if (category) category->Initialize();
}

void SummonPopup::OnClosed() {
    if (summoning) summoning->Skip();
    for (SummonCategory* category : categories)
        if (category) category->OnClose();
}

void SummonPopup::OnDestroy() {
    // Once moved to the parent, the sequence is no longer deleted as this popup's child, so it is
    // destroyed here unless that is already under way.
    if (summoning && !summoning->GetSceneObject()->IsMarkedForDestroy())
        Engine::Destroy(summoning->GetSceneObject());
    summoning = nullptr;
    CustomPopup::OnDestroy();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
