/*
 * Runs one summon category: a summon is made through SummonData, and the items it brings come back
 * as notifications that OnItemGained tallies by rarity. The tally is open only while _collecting
 * or _awaitingAdvert is set; Reveal then hands it to the summoning overlay or, without one,
 * flashes the rarest colour here. Paid summons open and close it around a single call, while an
 * advert summon leaves it open until its own event arrives. Initialize must run first, since it
 * looks up the advert attempt and starts the preview cycle that Update drives.
 */
#include "UI/Summon/SummonCategory.h"

#include "Meta/DailyAttempt.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/Items/Item.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/ElementText.h"
#include "UI/Items/HeroPreview.h"
#include "UI/Popups/SummonOddsPopup.h"
#include "UI/Summon/SummonSequence.h"
#include "Utility/ColorPresets.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Menu::Summon {

using Meta::SaveLoadManager;
using Meta::Savables::SummonData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Formulas;
using Utilities::Language;

namespace {

// Can be null, so the callers check it and fall back to a count of 0 or do nothing.
SummonData* Summons() {
    return SaveLoadManager::GetSavable<SummonData>();
}

}  // namespace

void SummonCategory::Initialize() {
    SummonData* summons = Summons();
    _adAttempt = summons ? summons->GetAdAttempt(summonType) : nullptr;
    // The starting value for Update, which redraws the advert button only when readiness differs
    // from this.
    _adIsReady = _adAttempt && _adAttempt->IsReady();
    // No blending while the items cycle; OnClose sets it back to 0.2.
    if (character) character->SetDefaultMix(0);
    _playChangeItem = true;
    // Dropping the picker makes the ChangeItem below build a new one from the items as they are
    // now.
    _uniqueRandom.reset();
    _nextChangeTime = -1;
    ChangeItem();
    SetText(minCostTmp, Language::FormatNumber(Formulas::MinSummonCost, 2));
    SetText(maxCostTmp, Language::FormatNumber(Formulas::MaxSummonCost, 2));
    SetText(openMinTmp, Language::Format(Language::GetString("Summon/OpenX"), Formulas::MinSummonCount));
    SetText(openMaxTmp, Language::Format(Language::GetString("Summon/OpenX"), Formulas::MaxSummonCount));
    if (revealTmp) revealTmp->GetSceneObject()->SetActive(false);
    if (summonGlow) summonGlow->GetSceneObject()->SetActive(false);
    UpdateAdButton();
    UpdateState();
}

void SummonCategory::OnClose() {
    _playChangeItem = false;
    if (character) character->SetDefaultMix(0.2f);
}

// Equips the next item and schedules the one after. With no items for the slot it returns before
// setting a time, so _nextChangeTime keeps the -1 from Initialize and Update does not try again.
void SummonCategory::ChangeItem() {
    if (!_playChangeItem || !character) return;
    if (!_uniqueRandom) {
        const auto* items = SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
        // The cast needs SummonType and ItemSlot to give the same number to the same kind of item.
        const auto* slotItems = items ? items->GetItems(static_cast<Meta::ItemSlot>(summonType)) : nullptr;
        if (!slotItems || slotItems->empty()) return;
        _uniqueRandom =
            std::make_unique<Utilities::UniqueRandom<std::shared_ptr<Meta::Items::Item>>>(*slotItems);
    }
    character->EquipItem(_uniqueRandom->Next());
    // Spreads the delay between the two limits: a draw of 0.5 gives 0.3 + 0.1 * 0.5 = 0.35 s.
    const double delay =
        MinChangeDelay + (MaxChangeDelay - MinChangeDelay) * Engine::UnseededRandom::NextDouble();
    _nextChangeTime = Engine::Time::GetUnscaledTime() + delay;
}

void SummonCategory::UpdateState() {
    const SummonData* summons = Summons();
    const int n = summons ? summons->GetTotalItemCount(summonType) : 0;
    // Shown one higher than the formula's result, so 0 reads as level 1.
    SetText(levelTmp, Language::Format(Language::GetString("UI/LevelX"),
                                       Language::FormatNumber(Formulas::GetSummonLevel(n) + 1, 2)));
    if (Formulas::IsSummonMaxed(n)) {
        SetText(countTmp, Language::GetString("UI/Maxed"));
        if (fillImage) fillImage->SetFillAmount(1);
        return;
    }
    const auto [current, needed] = Formulas::GetCurrentSummonXpCounts(n);
    SetText(countTmp, Language::Format(Language::GetString("UI/xDividedY"), current, needed));
    // The cast keeps the fraction: 30 of 40 fills 0.75, where integer division would give 0. A
    // needed count of 0 shows a full bar instead of dividing by it.
    if (fillImage) fillImage->SetFillAmount(needed > 0 ? static_cast<float>(current) / needed : 1.0f);
}

void SummonCategory::UpdateAdButton() {
    const SummonData* summons = Summons();
    if (summons)
        SetText(adSummonCountTmp,
                Language::Format(Language::GetString("Summon/OpenX"), summons->GetAdCount(summonType)));
    AdAttemptElements{adAttemptText, adRemainingTimeTmp, adButtonGo, adRemainingTimeGo}.Show(_adAttempt);
}

void SummonCategory::Update() {
    if (_playChangeItem && _nextChangeTime >= 0 && Engine::Time::GetUnscaledTime() >= _nextChangeTime)
        ChangeItem();
    if (!_adAttempt) return;
    // Comes before IsReady so that a reset made in this frame is also shown in this frame.
    _adAttempt->TryReset();
    const bool ready = _adAttempt->IsReady();
    if (!ready)
        AdAttemptElements{adAttemptText, adRemainingTimeTmp, adButtonGo, adRemainingTimeGo}.ShowRemainingTime(
            *_adAttempt);
    // The remaining time is rewritten every frame while waiting, but the whole button only on a
    // change of readiness.
    if (ready != _adIsReady) {
        _adIsReady = ready;
        UpdateAdButton();
    }
}

// OnItemGained must run inside summon() to be counted through _collecting, which is cleared before
// Reveal reads the tally. Clearing the old tally first keeps an earlier summon's items out of this
// one.
template <class F>
void SummonCategory::Summoning(F&& summon) {
    _collecting = true;
    _collected.reset();
    _counts.fill(0);
    summon();
    _collecting = false;
    Reveal();
}

void SummonCategory::Reveal() {
    // Nothing was counted: no flash, and _lastReveal keeps the previous summon's rarity.
    if (!_collected) return;
    _lastReveal = _collected;
    if (summoning) {
        summoning->Play(_counts);
        return;
    }
    const Engine::Color color = Utilities::ColorPresets::GetRarityColor(*_collected);
    // Stops a glow still running from the previous reveal before a new one drives the same image.
    _revealSequence.Kill();
    if (summonGlow) {
        summonGlow->SetColor(color);
        _revealSequence = Utilities::Tweens::GlowAndFadeImage(*summonGlow, 0.9f);
        _revealSequence.SetLink(Engine::Handle<SummonCategory>(this));
    }
    if (revealTmp) {
        revealTmp->SetText(
            Language::GetString("Rarity/" + std::string(Utilities::EnumToString(*_collected))));
        revealTmp->SetColor(color);
        revealTmp->GetSceneObject()->SetActive(true);
        revealTmp->GetTransform().SetLocalScale({1.4f, 1.4f, 1});
        // The callback runs over a second later, when the label may be gone; the handle lets it
        // check.
        const Engine::Handle<Engine::UI::Label> label(revealTmp);
        Engine::TweenSystem::Current()
            .CreateSequence()
            .Append(Engine::TweenTransform::ScaleTo(revealTmp->GetTransform(), {1, 1, 1}, 0.25f)
                        .SetEase(Engine::Ease::OutBack))
            .AppendInterval(1.2f)
            .AppendCallback([label] {
                if (auto* text = label.Get()) text->GetSceneObject()->SetActive(false);
            })
            .SetUpdate(true)
            .SetLink(label);
    }
}

void SummonCategory::OnMinSummon() {
    auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    SummonData* summons = Summons();
    if (!economy || !summons) return;
    // Payment comes before the draw, so a refused one leaves without summoning or clearing the
    // last tally.
    if (!economy->TrySpend(Meta::EconomyID::Currency::Gem, Formulas::MinSummonCost, true)) return;
    Summoning([&] { summons->SummonMin(summonType, false); });
    UpdateState();
}

void SummonCategory::OnMaxSummon() {
    auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    SummonData* summons = Summons();
    if (!economy || !summons) return;
    if (!economy->TrySpend(Meta::EconomyID::Currency::Gem, Formulas::MaxSummonCost, true)) return;
    Summoning([&] { summons->SummonMax(summonType, false); });
    UpdateState();
}

void SummonCategory::OnAdSummon() {
    SummonData* summons = Summons();
    if (!summons) return;
    // The advert pays later (or at once): its gains are counted until "OnSummon_WithAd" says done.
    _awaitingAdvert = true;
    // Cleared before the call, because an advert that pays at once reports its gains inside
    // SummonWithAd.
    _collected.reset();
    _counts.fill(0);
    summons->SummonWithAd(summonType, false);
    UpdateState();
}

void SummonCategory::OnShowOdds() {
    const SummonData* summons = Summons();
    if (oddsPopup) oddsPopup->Show(summonType, summons ? summons->GetTotalItemCount(summonType) : 0);
}

void SummonCategory::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&SummonCategory::OnSummonWithAd>(ObserverEvent::OnSummon::WithAd, this);
    subscriptions += bus.Subscribe<&SummonCategory::OnItemGained>(ObserverEvent::Item::OnItemGained, this);
}

// Enabling again does not restart the preview; that takes Initialize. An advert summon still
// pending is no longer counted or revealed here.
void SummonCategory::OnDisable() {
    _playChangeItem = false;
    _awaitingAdvert = false;
}

void SummonCategory::OnDestroy() {
    _revealSequence.Kill();
}

// The handler receives no summon type, so _awaitingAdvert tells whether this category asked for
// the advert. Otherwise only the button is refreshed.
void SummonCategory::OnSummonWithAd() {
    UpdateAdButton();
    if (!_awaitingAdvert) return;
    _awaitingAdvert = false;
    UpdateState();
    Reveal();
}

// Ids that are not items are ignored. The comparison and the index both rely on ItemRarity rising
// from common to rare from 0: gains of rarity 0, 2 and 0 leave _collected at 2, _counts[0] at 2
// and _counts[2] at 1.
void SummonCategory::OnItemGained(const std::string& id) {
    if (!_collecting && !_awaitingAdvert) return;
    const auto* items = SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    const auto item = items ? items->GetItem(id) : nullptr;
    if (!item) return;
    if (!_collected || item->Rarity() > *_collected) _collected = item->Rarity();
    ++_counts.at(static_cast<std::size_t>(item->Rarity()));
}

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
