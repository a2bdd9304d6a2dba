#pragma once

#include "Structs/Enums/Stat.h"
#include "UI/Popups/CustomPopup.h"
#include "engine/Tween/Sequence.h"

#include <functional>
#include <map>
#include <vector>

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Meta {
class DailyAttempt;
}
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Menu::Talents {

class TalentItem;

/// The talents screen: a card per talent stat with its level, the gold price of a draw, the
/// number of draws made, and a free draw for an advert a few times a day. A draw is decided and
/// applied by the talent record at once; the screen then plays a roulette, a frame hopping across
/// the cards twenty times and slowing down, that lands on the card that rose. A tap during the
/// roulette skips to the landing, a tap during the landing finishes it. While it plays, the top
/// bar's back and home buttons are held (`toggleTopBarInputBlock`).
class TalentPopup : public Popups::CustomPopup {
public:
    static constexpr int SelectTalentCount = 20;
    /// Seconds the frame rests on the card it landed on before the card shows its new level.
    static constexpr float SelectDelay = 0.15f;

    // Scene data.
    std::vector<TalentItem*> items;
    /// The hopping frame, its glow and its border.
    Engine::UI::RectTransform* highlight = nullptr;
    Engine::UI::Image* highlightGlow = nullptr;
    Engine::UI::Image* highlightBorder = nullptr;
    Engine::SceneObject* skipButtonGo = nullptr;
    Engine::UI::Label* costTmp = nullptr;
    Engine::UI::Label* upgradeTmp = nullptr;
    Engine::UI::Label* buttonUpgradeTmp = nullptr;
    Buttons::CustomButton* upgradeButton = nullptr;
    Engine::UI::Label* adRemainingTimeTmp = nullptr;
    Engine::UI::Label* adAttemptText = nullptr;
    Engine::SceneObject* adButtonGo = nullptr;
    Engine::SceneObject* adRemainingTimeGo = nullptr;
    /// The hero's total power (`MetaManager::GetTotalPower`).
    Engine::UI::Label* totalPowerTmp = nullptr;
    /// Raises (true) or lowers (false) the top bar's block counter; set by the menu that opens the
    /// screen (`MenuUIManager::ToggleTopBarInputBlock`). Empty: nothing is held.
    std::function<void(bool block)> toggleTopBarInputBlock;

    /// The wait after hop `hop` (0..18): 0.1 s easing in to 0.4 s.
    static float GetHopInterval(int hop);

    void Open() override;
    /// The upgrade button: a tap skips a running animation; otherwise pays the gold and draws.
    void TrySelectTalent();
    /// The advert button: a tap skips a running animation; otherwise a free draw for an advert.
    void TryAd();
    /// The skip button.
    void Skip();
    /// Jumps a running roulette to its landing, or finishes a running landing; false when nothing
    /// plays.
    bool TrySkip();
    void UpdateState();
    void UpdateAdButton();

    bool IsRoulettePlaying() const { return _highlightPlaying; }
    bool IsLandingPlaying() const { return _selectPlaying; }
    TalentItem* GetItem(Enums::Stat stat) const;
    /// The card the frame is on; null when it is on none.
    TalentItem* GetHighlightedItem() const { return _highlighted; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SelectTalent();
    void SelectItemsWithInterval(TalentItem* tile, double previousPower);
    void SelectSequence(TalentItem* tile, double previousPower);
    void MoveHighlight(TalentItem* tile);
    void SetTopBarBlock(bool block);
    void RefreshTotalPower();

    Engine::Sequence _highlightSequence;
    Engine::Sequence _selectSequence;
    bool _highlightPlaying = false;
    bool _selectPlaying = false;
    std::map<Enums::Stat, TalentItem*> _itemDict;
    Meta::DailyAttempt* _adAttempt = nullptr;
    bool _adIsReady = false;
    TalentItem* _highlighted = nullptr;
    /// The landing the roulette leads to, for a skip.
    TalentItem* _target = nullptr;
    double _previousPower = 0;
    bool _topBarBlocked = false;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Talents
