/*
 * Builds a list of small closures, each asking for one picture or sound, and works through it a
 * few at a time from the frame update. The list is made once, on the first update after loading
 * has finished, and a cursor kept between frames marks the next step to run. A slice stops on a
 * time limit, so the work is spread over several frames.
 */
#include "Scenes/MenuScreenTemplatesWarmUp.h"

#include "Meta/Items/Item.h"
#include "Meta/LoadingManager.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "SFX/SfxManager.h"
#include "Structs/Enums/Stat.h"
#include "Utility/EnumText.h"
#include "engine/Art/SpriteFactory.h"
#include "engine/Art/UiArt.h"
#include "engine/Scene/RenderSystem.h"

#include <chrono>
#include <string>

namespace Mirefold::Kavo2::Scenes {

namespace {

Engine::SpriteFactory& Factory() {
    return Engine::RenderSystem::Get().GetSpriteFactory();
}

// The closure owns its path, since it runs frames after the caller's string is gone. Asking the
// factory for the sprite is enough for shapes; with `paint` the image is requested too, which is
// skipped when the texture is invalid.
MenuScreenWarmUp::Step Picture(std::string path, bool paint) {
    return [path = std::move(path), paint] {
        const Engine::Sprite sprite = Factory().Get(path);
        if (paint && sprite.texture.IsValid()) sprite.texture.GetImage();
    };
}

}  // namespace

std::vector<MenuScreenWarmUp::Step> MenuScreenWarmUp::MakeSteps(bool paintPictures) {
    std::vector<Step> steps;
    // Shapes are painted as soon as they are asked for, drawn or not.
    for (std::string_view name : Engine::UiArt::GetNames())
        steps.push_back(Picture("UI/" + std::string(name), false));
    steps.push_back([] {
        if (auto* sfx = SFX::SfxManager::instance.Get()) sfx->GetAudioClip("PopupOpen");
    });
    if (!paintPictures) return steps;
    const auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    // The hero previews wear the equipped items first.
    if (items)
        for (Meta::ItemSlot slot :
             {Meta::ItemSlot::Weapon, Meta::ItemSlot::Hat, Meta::ItemSlot::Accessory, Meta::ItemSlot::Cape})
            if (const auto item = items->GetEquippedItem(slot))
                steps.push_back(Picture("Items/" + item->Id(), true));
    // Equipped items come round again here, but under "ItemIcons/" rather than "Items/", so these
    // steps ask for different pictures.
    if (items)
        for (Meta::ItemSlot slot :
             {Meta::ItemSlot::Weapon, Meta::ItemSlot::Hat, Meta::ItemSlot::Accessory, Meta::ItemSlot::Cape})
            if (const auto* slotItems = items->GetItems(slot))
                for (const auto& item : *slotItems) steps.push_back(Picture("ItemIcons/" + item->Id(), true));
    for (const char* path : {"Reward/Bg/ITEM", "Reward/Glow/ITEM"}) steps.push_back(Picture(path, true));
    for (const auto& entry : Utilities::EnumEntriesOf<Enums::Stat>())
        steps.push_back(Picture("Stat/Icon/" + std::string(entry.name), true));
    return steps;
}

// The clock is read only after a step, so a slice can overrun by the length of its last one: with
// 0.004 seconds and steps of 3 ms, two run and it ends near 6 ms. `next` moves on before the step
// is called, so a step that throws is not repeated.
bool MenuScreenWarmUp::RunSlice(const std::vector<Step>& steps, std::size_t& next, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    do {
        if (next >= steps.size()) return true;
        steps[next++]();
    } while (Clock::now() < end);
    return next >= steps.size();
}

void MenuScreenWarmUp::Update() {
    // `IsDone()` stays false until the list is made, so an empty `_steps` before that does not end
    // the work early.
    if (IsDone() || !loadingManager || !loadingManager->IsLoaded()) return;
    if (!_made) {
        _made = true;
        // Without a renderer nothing is drawn, so nothing drawn-only is worth painting.
        _steps = MakeSteps(Engine::RenderSystem::Get().GetBackend() != nullptr);
    }
    RunSlice(_steps, _next, SliceSeconds);
}

}  // namespace Mirefold::Kavo2::Scenes
