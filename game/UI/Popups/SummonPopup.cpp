#include "UI/Popups/SummonPopup.h"

#include "UI/Summon/SummonCategory.h"

namespace Mirefold::Kavo2::UI::Menu::Summon {

void SummonPopup::Open() {
    CustomPopup::Open();
    for (SummonCategory* category : categories)
        if (category) category->Initialize();
}

void SummonPopup::OnClosed() {
    for (SummonCategory* category : categories)
        if (category) category->OnClose();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
