#pragma once

#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/SummonType.h"
#include "Utility/UniqueRandom.h"
#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Meta {
class DailyAttempt;
}
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}

namespace Mirefold::Kavo2::UI::Menu::Items {
class HeroPreview;
}

namespace Mirefold::Kavo2::UI::Menu::Summon {

class SummonOddsPopup;
class SummonSequence;

/// One summon category of the summon screen (weapons, hats or accessories): the hero trying on
/// random items of its kind, the category's summon level and its bar, the small (50 gems, 11
/// items) and large (150 gems, 35 items) summons, the free advert summon with today's attempts or
/// the time until the next one, and the odds of each rarity one tap away. A summon flashes the
/// category in the colour of the rarest item it brought; the items themselves are revealed by
/// the rewards popup as the economy grants them, after the screen's summoning has announced them
/// by rarity.
class SummonCategory : public Engine::UI::UIComponent {
public:
    // Scene data.
    Enums::SummonType summonType = Enums::SummonType::Weapon;
    Engine::UI::Label* minCostTmp = nullptr;
    Engine::UI::Label* maxCostTmp = nullptr;
    Engine::UI::Label* openMinTmp = nullptr;
    Engine::UI::Label* openMaxTmp = nullptr;
    Engine::UI::Label* adSummonCountTmp = nullptr;
    Engine::UI::Label* adAttemptText = nullptr;
    Engine::UI::Label* adRemainingTimeTmp = nullptr;
    Engine::SceneObject* adButtonGo = nullptr;
    Engine::SceneObject* adRemainingTimeGo = nullptr;
    Items::HeroPreview* character = nullptr;
    Engine::UI::Label* levelTmp = nullptr;
    Engine::UI::Label* countTmp = nullptr;
    Engine::UI::Image* fillImage = nullptr;
    /// The summoning flash over the category, and the rarity it revealed.
    Engine::UI::Image* summonGlow = nullptr;
    Engine::UI::Label* revealTmp = nullptr;
    /// The screen's odds table.
    SummonOddsPopup* oddsPopup = nullptr;
    /// The screen's summoning, played for what a summon drew; the flash above stands in without it.
    SummonSequence* summoning = nullptr;

    static constexpr float MinChangeDelay = 0.3f;
    static constexpr float MaxChangeDelay = 0.4f;

    void Initialize();
    /// Stops the preview's cycle and gives its blending back.
    void OnClose();
    void OnMinSummon();
    void OnMaxSummon();
    void OnAdSummon();
    /// Opens the odds table of this category.
    void OnShowOdds();
    void UpdateAdButton();
    void UpdateState();

    bool IsChangingItems() const { return _playChangeItem; }
    /// The rarest rarity the last summon brought; none before one.
    std::optional<Enums::ItemRarity> GetLastRevealedRarity() const { return _lastReveal; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ChangeItem();
    void OnItemGained(const std::string& id);
    /// "OnSummon_WithAd": the advert button's state, and the flash of the advert's summon.
    void OnSummonWithAd();
    /// Flashes the rarest rarity counted.
    void Reveal();
    /// Counts what the summon in `summon` brings and flashes its rarest rarity.
    template <class F>
    void Summoning(F&& summon);

    Meta::DailyAttempt* _adAttempt = nullptr;
    bool _adIsReady = false;
    std::unique_ptr<Utilities::UniqueRandom<std::shared_ptr<Meta::Items::Item>>> _uniqueRandom;
    bool _playChangeItem = false;
    /// Unscaled time of the preview's next item; below 0 before the first.
    double _nextChangeTime = -1;
    bool _collecting = false;
    /// An advert summon was asked for and has not paid yet.
    bool _awaitingAdvert = false;
    std::optional<Enums::ItemRarity> _collected;
    /// Items drawn per rarity by the summon being counted.
    std::array<int, static_cast<std::size_t>(Enums::ItemRarity::count)> _counts{};
    std::optional<Enums::ItemRarity> _lastReveal;
    Engine::Sequence _revealSequence;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
