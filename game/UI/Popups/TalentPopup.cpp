/*
 * Plays a talent draw, paid with gold or an advert, as a frame hopping across the cards before it
 * lands on the drawn one. The upgrade is decided and stored before any animation starts, so the
 * two sequences only present a result that already stands. The highlight sequence hands over to
 * the select sequence, either by finishing or by being skipped, and the latter ends by releasing
 * the top bar and announcing a power change. `_highlightPlaying` and `_selectPlaying` mark the
 * current phase, and `TrySkip` and `OnDisable` act on them.
 */
#include "UI/Popups/TalentPopup.h"

#include "Meta/DailyAttempt.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/ElementText.h"
#include "UI/Talents/TalentItem.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "Utility/UniqueRandom.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

#include <memory>

namespace Mirefold::Kavo2::UI::Menu::Talents {

using Meta::SaveLoadManager;
using Meta::Savables::TalentData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

TalentData* Talents() {
    return SaveLoadManager::GetSavable<TalentData>();
}

void PlaySound(const char* name) {
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlaySound, std::string(name));
}

/// The label colour of an affordable draw.
constexpr Engine::Color AffordableColor = Engine::Color::FromBytes(4, 90, 57);

}  // namespace

float TalentPopup::GetHopInterval(int hop) {
    // The fraction runs from 0 at the first hop to 1 at the last, so the hops slow down
    // quadratically: 0.1 s at the start, 0.175 s halfway and 0.4 s at the end. `SelectTalentCount`
    // must be above 1, or this divides by zero.
    const float t = static_cast<float>(hop) / static_cast<float>(SelectTalentCount - 1);
    return 0.1f + 0.3f * t * t;
}

void TalentPopup::Open() {
    TalentData* talents = Talents();
    // The pointer leads into the saved talent data and is reused by `Update`; without talent data
    // it is null and `Update` does nothing.
    _adAttempt = talents ? &talents->GetAdAttempt() : nullptr;
    _adIsReady = _adAttempt && _adAttempt->IsReady();
    CustomPopup::Open();
    UpdateState();
    UpdateAdButton();
    _itemDict.clear();
    for (TalentItem* item : items) {
        if (!item) continue;
        // Each tile is initialized before its stat is read as the key. The map is rebuilt on each
        // opening, and `SelectTalent` depends on it to find the drawn card.
        item->Initialize();
        _itemDict[item->Stat()] = item;
    }
    if (skipButtonGo) skipButtonGo->SetActive(false);
    if (highlight) highlight->GetSceneObject()->SetActive(false);
    if (highlightGlow) highlightGlow->GetSceneObject()->SetActive(false);
}

TalentItem* TalentPopup::GetItem(Enums::Stat stat) const {
    const auto found = _itemDict.find(stat);
    return found == _itemDict.end() ? nullptr : found->second;
}

void TalentPopup::UpdateState() {
    const TalentData* talents = Talents();
    // Without talent data the button is disabled, and the cost and upgrade count show 0.
    const bool canUpgrade = talents && talents->CanUpgrade();
    if (upgradeButton) upgradeButton->ToggleDisabled(!canUpgrade);
    const Engine::Color color = canUpgrade ? AffordableColor : Engine::Color::Black();
    if (buttonUpgradeTmp) buttonUpgradeTmp->SetColor(color);
    if (costTmp) costTmp->SetColor(color);
    SetText(costTmp, Language::FormatNumber(talents ? talents->Cost() : 0, 2));
    SetText(upgradeTmp, Language::Format(Language::GetString("Talents/UpgradedXTimes"),
                                         talents ? talents->UpgradeCount() : 0));
    RefreshTotalPower();
}

void TalentPopup::RefreshTotalPower() {
    if (totalPowerTmp) totalPowerTmp->SetText(Language::FormatNumber(Meta::MetaManager::GetTotalPower(), 2));
}

void TalentPopup::UpdateAdButton() {
    AdAttemptElements{adAttemptText, adRemainingTimeTmp, adButtonGo, adRemainingTimeGo}.Show(_adAttempt);
}

void TalentPopup::Update() {
    if (!_adAttempt) return;
    // The reset comes before the readiness test, so an attempt that renews in this frame counts at
    // once. The remaining time is written each frame while waiting, but the whole button is
    // refreshed only when readiness changes.
    _adAttempt->TryReset();
    const bool ready = _adAttempt->IsReady();
    if (!ready)
        AdAttemptElements{adAttemptText, adRemainingTimeTmp, adButtonGo, adRemainingTimeGo}.ShowRemainingTime(
            *_adAttempt);
    if (ready != _adIsReady) {
        _adIsReady = ready;
        UpdateAdButton();
    }
}

bool TalentPopup::TrySkip() {
    if (_highlightPlaying) {
        // The remaining hops are dropped; the landing still follows.
        _highlightSequence.Kill();
        _highlightPlaying = false;
        // Killing the hops also drops their completion callback, so the landing is started here
        // with the target and power kept from the start of the draw.
        SelectSequence(_target, _previousPower);
        return true;
    }
    if (_selectPlaying) {
        // Completed and not killed, because the completion callback is what clears
        // `_selectPlaying`, hides the skip button and releases the top bar.
        _selectSequence.Complete();
        return true;
    }
    return false;
}

void TalentPopup::Skip() {
    TrySkip();
}

void TalentPopup::TrySelectTalent() {
    // A press during the animation only skips it and costs nothing; the next draw takes another
    // press.
    if (TrySkip()) return;
    TalentData* talents = Talents();
    auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    if (!talents || !economy) return;
    // Payment comes after the null checks, so no gold is taken when there is no talent data to
    // upgrade.
    if (!economy->TrySpend(Meta::EconomyID::Currency::Gold, talents->Cost(), true)) return;
    SelectTalent();
}

void TalentPopup::TryAd() {
    if (TrySkip()) return;
    TalentData* talents = Talents();
    if (!talents) return;
    const Engine::Handle<TalentPopup> self(this);
    // The advert can outlast the screen, so the callback goes through a handle and does nothing
    // once the popup is gone.
    talents->TryAd([self] {
        if (TalentPopup* popup = self.Get()) {
            popup->UpdateAdButton();
            popup->SelectTalent();
        }
    });
}

void TalentPopup::SelectTalent() {
    TalentData* talents = Talents();
    if (!talents) return;
    // The power must be read before the upgrade changes it, since the notification at the end
    // compares the old value with the new one.
    const double previousPower = Meta::MetaManager::GetTotalPower();
    const std::optional<Enums::Stat> stat = talents->TryUpgradeRandomStat();
    UpdateState();
    if (!stat) return;
    TalentItem* tile = GetItem(*stat);
    if (!tile) return;
    // The top bar is blocked only after the checks that can return early, so it is never held
    // without a sequence that will release it.
    SetTopBarBlock(true);
    SelectItemsWithInterval(tile, previousPower);
}

void TalentPopup::MoveHighlight(TalentItem* tile) {
    if (!highlight || !tile || !tile->GetRect()) return;
    highlight->GetTransform().SetParent(&tile->GetRect()->GetTransform(), false);
    // Negative padding lets the frame reach 10 units beyond the card on each side.
    highlight->Stretch(Engine::UI::Padding::All(-10));
    highlight->GetSceneObject()->SetActive(true);
    _highlighted = tile;
}

void TalentPopup::SelectItemsWithInterval(TalentItem* tile, double previousPower) {
    _target = tile;
    _previousPower = previousPower;
    const TalentData* talents = Talents();
    std::vector<TalentItem*> candidates;
    // This runs after the upgrade, so a card that has just reached its maximum is not among the
    // candidates, yet it still receives the final hop as the target.
    for (TalentItem* item : items)
        if (item && talents && !talents->IsMaxed(item->Stat())) candidates.push_back(item);
    // Taken before the move below, which gives the vector's contents away.
    const bool anyCandidate = !candidates.empty();
    // Shared, so that the callbacks of all hops draw from the same pool and not from copies of
    // their own.
    auto draw = std::make_shared<Utilities::UniqueRandom<TalentItem*>>(std::move(candidates));

    if (skipButtonGo) skipButtonGo->SetActive(true);
    _highlightSequence.Kill();
    _highlightPlaying = true;
    const Engine::Handle<TalentPopup> self(this);
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.InsertCallback(0, [self] {
        TalentPopup* popup = self.Get();
        if (!popup) return;
        if (popup->highlight) popup->highlight->GetSceneObject()->SetActive(true);
        if (popup->highlightBorder) {
            Engine::Color c = popup->highlightBorder->GetColor();
            c.a = 1;
            popup->highlightBorder->SetColor(c);
        }
    });
    float at = 0;
    for (int hop = 0; hop < SelectTalentCount; ++hop) {
        // The last hop always lands on the real result; the ones before it are only for show. It
        // adds no interval, so the landing follows right after it. The first hop falls at 0 s and
        // the second at 0.1 s.
        const bool last = hop == SelectTalentCount - 1;
        sequence.InsertCallback(at, [self, draw, tile, last, anyCandidate] {
            TalentPopup* popup = self.Get();
            if (!popup) return;
            // With every card maxed there is nothing to hop across: the frame stays on the target.
            popup->MoveHighlight(last || !anyCandidate ? tile : draw->Next());
            PlaySound("TalentHighlight");
        });
        if (!last) at += GetHopInterval(hop);
    }
    sequence.AppendInterval(0.0f);
    sequence.OnComplete([self] {
        TalentPopup* popup = self.Get();
        // The flag is cleared when the hops are skipped or the screen is disabled, so the landing
        // cannot be started twice.
        if (!popup || !popup->_highlightPlaying) return;
        popup->_highlightPlaying = false;
        popup->SelectSequence(popup->_target, popup->_previousPower);
    });
    sequence.SetLink(self);
    _highlightSequence = sequence;
}

void TalentPopup::SelectSequence(TalentItem* tile, double previousPower) {
    _selectSequence.Kill();
    _selectPlaying = true;
    const Engine::Handle<TalentPopup> self(this);
    const Engine::Handle<TalentItem> card(tile);
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.InsertCallback(0, [self, card] {
        // After a skip the frame may be on any card, or not shown yet, so it is put on the target
        // first.
        if (TalentPopup* popup = self.Get()) popup->MoveHighlight(card.Get());
    });
    sequence.InsertCallback(SelectDelay, [self, card] {
        TalentPopup* popup = self.Get();
        if (!popup) return;
        // The card shows its new state only after `SelectDelay`, although the upgrade was stored
        // before the hops began.
        if (TalentItem* item = card.Get()) item->UpdateState();
        PlaySound("TalentSelect");
        if (popup->highlightGlow) Utilities::Tweens::GlowAndFadeImage(*popup->highlightGlow, 1);
    });
    // The stat is copied now because the card may be gone by the end. The fallback for a null card
    // is not one of the two power stats tested below, so it sends no notification.
    const Enums::Stat stat = tile ? tile->Stat() : Enums::Stat::CritChance;
    sequence.OnComplete([self, stat, previousPower] {
        TalentPopup* popup = self.Get();
        if (!popup) return;
        popup->_selectPlaying = false;
        if (popup->skipButtonGo) popup->skipButtonGo->SetActive(false);
        popup->SetTopBarBlock(false);
        popup->RefreshTotalPower();
        if (stat == Enums::Stat::PowerDamageBonus || stat == Enums::Stat::PowerMultiplier)
            ObserverService::instance->Notify(ObserverEvent::OnPowerChangeNotification, previousPower,
                                              Meta::MetaManager::GetTotalPower());
    });
    sequence.SetLink(self);
    _selectSequence = sequence;
}

void TalentPopup::SetTopBarBlock(bool block) {
    // Raised once per animation and lowered once, never below where it was.
    if (block == _topBarBlocked) return;
    _topBarBlocked = block;
    if (toggleTopBarInputBlock) toggleTopBarInputBlock(block);
}

void TalentPopup::OnDisable() {
    // A screen taken away mid-animation must not keep the top bar held.
    if (_highlightPlaying || _selectPlaying) {
        // Killed sequences do not run their completion callbacks, so the flags and the skip button
        // are reset by hand. The upgrade itself is not lost, as it was stored before the
        // animation.
        _highlightSequence.Kill();
        _selectSequence.Kill();
        _highlightPlaying = false;
        _selectPlaying = false;
        if (skipButtonGo) skipButtonGo->SetActive(false);
    }
    SetTopBarBlock(false);
}

void TalentPopup::OnDestroy() {
    // Both sequences are stopped before the members they use go away.
    _highlightSequence.Kill();
    _selectSequence.Kill();
    SetTopBarBlock(false);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Talents
