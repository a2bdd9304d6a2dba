#pragma once

#include "Structs/Reward.h"
#include "engine/Render/Sprite.h"
#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI {

/// The tile that draws a reward everywhere the player sees one: a background and a glow by the
/// kind of reward (an item in its rarity's colour, a feature, a currency), its icon and amount, and
/// the bonus, check, highlight and gift marks. A tile may stand for several rewards (a bundle): it
/// then shows the gift icon. Tapping it explains what it holds (`UIManager::ShowInfoPopup`).
class RewardItem : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::Image* bg = nullptr;
    Engine::UI::Image* glow = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Image* giftIcon = nullptr;
    Engine::UI::Image* highlight = nullptr;
    Engine::UI::Image* check = nullptr;
    Engine::UI::Label* amountTmp = nullptr;
    Engine::SceneObject* bonusGo = nullptr;

    /// Draws one reward.
    void Initialize(const Structs::Reward& reward);
    /// None: nothing changes; one: as above; several: the gift icon stands for all of them
    /// (background and glow stay).
    void Initialize(const std::vector<Structs::Reward>& rewards);
    /// The gift icon shown and the icon and amount hidden, or the reverse.
    void ToggleGift(bool active);
    /// The reveal: at its start the tile shows at scale 1.35 and `callback` runs; then the highlight
    /// flashes while the tile settles to scale 1 over `duration`. Stops if the tile is destroyed;
    /// not started (the caller plays or queues it).
    Engine::Sequence Appear(float duration, std::function<void()> callback);
    virtual void ToggleHighlight(bool active);
    void ToggleCheck(bool active);
    /// Explains the tile's rewards.
    virtual void OnClick();
    virtual void ToggleBonus(bool active);

    /// What the tile stands for.
    const std::vector<Structs::Reward>& GetRewards() const { return _rewards; }

    /// The picture at `path` from the sprite factory.
    static Engine::Sprite LoadPicture(std::string_view path);

protected:
    std::vector<Structs::Reward> _rewards;
};

}  // namespace Mirefold::Kavo2::UI
