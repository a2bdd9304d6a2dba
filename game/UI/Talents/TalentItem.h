#pragma once

#include "Structs/Enums/Stat.h"
#include "engine/Core/Color.h"
#include "engine/UI/RectTransform.h"

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Menu::Talents {

/// A talent's card on the talents screen: the stat's icon and name in the colour of the talent's
/// rarity, and its level ("UI/Maxed" in green once it can rise no more).
class TalentItem : public Engine::UI::UIComponent {
public:
    // Scene data.
    Enums::Stat stat = Enums::Stat::CritChance;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Image* bg = nullptr;
    Engine::UI::Image* frame = nullptr;
    Engine::UI::Label* nameTmp = nullptr;
    Engine::UI::Label* levelAmountTmp = nullptr;

    Enums::Stat Stat() const { return stat; }
    Engine::Color GetColor() const { return _color; }

    void Initialize();
    void UpdateState();

private:
    Engine::Color _color = Engine::Color::White();
};

}  // namespace Mirefold::Kavo2::UI::Menu::Talents
