/*
 * Fills a reward tile by turning the reward's id into sprite paths and tints, and keeps the
 * rewards so that a tap can explain them. A single reward is looked up among the items first and
 * falls back to pictures named after its id; a bundle only swaps the icon and amount for the gift
 * icon. Scene parts are checked for null before use, so a tile may lack some of them. Appear
 * builds the reveal separately and expects the tile to be filled already.
 */
#include "UI/RewardItem.h"

#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/UIManager.h"
#include "Utility/ColorPresets.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "Utility/UpperCase.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI {

using Engine::Color;

namespace {

constexpr float AppearScale = 1.35f;

void Show(Engine::UI::Graphic* graphic, bool shown) {
    if (graphic) graphic->GetSceneObject()->SetActive(shown);
}

void SetPicture(Engine::UI::Image* image, std::string_view path) {
    if (image) image->SetSprite(RewardItem::LoadPicture(path));
}

void Tint(Engine::UI::Image* image, Color color) {
    if (image) image->SetColor(color);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

Engine::Sprite RewardItem::LoadPicture(std::string_view path) {
    return Engine::RenderSystem::Get().GetSpriteFactory().Get(path);
}

void RewardItem::Initialize(const Structs::Reward& reward) {
    _rewards = {reward};
    // Undoes the gift look in case the tile showed a bundle before. It also shows the amount
    // again, so the SPECIAL check below has to come later.
    ToggleGift(false);
    ToggleBonus(reward.Bonus);
    // The upper-case id serves both the item lookup and the picture paths, so "gold" loads
    // "Reward/Bg/GOLD".
    const std::string id = Utilities::ToUpperInvariant(reward.id);
    const auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    const auto item = items && items->IsItem(id) ? items->GetItem(id) : nullptr;
    if (item) {
        SetPicture(bg, "Reward/Bg/ITEM");
        SetPicture(glow, "Reward/Glow/ITEM");
        const Color c = Utilities::ColorPresets::GetRarityColor(item->Rarity());
        // The background takes the rarity colour at half strength so the glow stands out: (1, 0.6,
        // 0.2) becomes (0.5, 0.3, 0.1).
        Tint(bg, Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1));
        Tint(glow, c);
        SetPicture(icon, "ItemIcons/" + id);
    } else {
        // Items tint both pictures, so the other kinds must set the tints again or a reused tile
        // would keep the old rarity colour.
        Tint(bg, Color::White());
        // Every id containing FEATURE shares one background and glow, while its icon is still
        // loaded by the full id.
        if (Contains(id, "FEATURE")) {
            SetPicture(bg, "Reward/Bg/FEATURE");
            SetPicture(glow, "Reward/Glow/FEATURE");
            Tint(glow, Color(0.5f, 0.5f, 0.5f, 1));
        } else {
            Tint(glow, Color::White());
            SetPicture(bg, "Reward/Bg/" + id);
            SetPicture(glow, "Reward/Glow/" + id);
        }
        SetPicture(icon, "Reward/Icon/" + id);
    }
    if (!amountTmp) return;
    const bool special = Contains(id, "SPECIAL");
    amountTmp->GetSceneObject()->SetActive(!special);
    if (!special) amountTmp->SetText(Utilities::Language::FormatNumber(reward.amount, 2));
}

void RewardItem::Initialize(const std::vector<Structs::Reward>& rewards) {
    // An empty list also keeps the stored rewards, so a tap still explains the earlier ones.
    if (rewards.empty()) return;
    if (rewards.size() == 1) {
        Initialize(rewards.front());
        return;
    }
    _rewards = rewards;
    ToggleGift(true);
}

void RewardItem::ToggleGift(bool active) {
    Show(giftIcon, active);
    Show(icon, !active);
    Show(amountTmp, !active);
}

Engine::Sequence RewardItem::Appear(float duration, std::function<void()> callback) {
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetLink(Engine::Handle<RewardItem>(this));
    const Engine::Handle<RewardItem> self(this);
    // The scale and visibility change when the sequence reaches this step, not when it is built,
    // so a queued tile stays as it was until its turn. The handle covers a tile destroyed in the
    // meantime.
    sequence.AppendCallback([self, callback = std::move(callback)] {
        RewardItem* tile = self.Get();
        if (!tile) return;
        tile->GetTransform().SetLocalScale({AppearScale, AppearScale, 1});
        tile->GetSceneObject()->SetActive(true);
        if (callback) callback();
    });
    if (highlight) sequence.Append(Utilities::Tweens::GlowAndFadeImage(*highlight, duration));
    sequence.Join(Engine::TweenTransform::ScaleTo(GetTransform(), {1, 1, 1}, duration));
    return sequence;
}

void RewardItem::ToggleHighlight(bool active) {
    if (!highlight) return;
    // Resets the colour so that whatever tint or alpha the flash in Appear left behind does not
    // carry over.
    highlight->SetColor(Color::White());
    Show(highlight, active);
}

void RewardItem::ToggleCheck(bool active) {
    Show(check, active);
}

void RewardItem::OnClick() {
    if (UIManager* manager = UIManager::instance.Get()) manager->ShowInfoPopup(_rewards);
}

void RewardItem::ToggleBonus(bool active) {
    if (bonusGo) bonusGo->SetActive(active);
}

}  // namespace Mirefold::Kavo2::UI
