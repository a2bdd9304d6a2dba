#pragma once

#include "Structs/Enums/ItemRarity.h"
#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

#include <array>
#include <vector>

namespace Mirefold::Engine::UI {
class Image;
class Label;
class OpacityGroup;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Menu::Summon {

/// The summoning, played over the screen and the rewards popup when a summon has been made: an
/// orb gathers light, then bursts in the colour of the rarest item drawn, and each rarity drawn
/// is announced in turn from the commonest to the rarest with its count ("x7 Common") before the
/// overlay fades and leaves the rewards popup revealing the items one by one. Any tap ends it at
/// once. It never holds the interface: it takes no tap itself (a tap goes on to what lies beneath,
/// the rewards popup's own skip), runs on unscaled time, and hides itself at its end, when its
/// screen goes, or at the latest `LongestSeconds` after it began.
class SummonSequence final : public Engine::UI::UIComponent {
public:
    using Counts = std::array<int, static_cast<std::size_t>(Enums::ItemRarity::count)>;

    // Scene data.
    Engine::UI::OpacityGroup* cg = nullptr;
    Engine::UI::Image* orb = nullptr;
    Engine::UI::Image* ring = nullptr;
    Engine::UI::Image* flash = nullptr;
    Engine::UI::Label* rarityTmp = nullptr;
    /// One label a rarity drawn, commonest first; extra ones stay hidden.
    std::vector<Engine::UI::Label*> countTmps;

    static constexpr float FadeInSeconds = 0.15f;
    static constexpr float ChargeSeconds = 0.5f;
    static constexpr float BurstSeconds = 0.3f;
    static constexpr float StepSeconds = 0.12f;
    static constexpr float HoldSeconds = 0.45f;
    static constexpr float FadeOutSeconds = 0.2f;
    static constexpr float LongestSeconds = 4.0f;

    /// Plays for `counts` (items drawn per rarity), above everything else of its layer; nothing
    /// when nothing was drawn.
    void Play(const Counts& counts);
    /// Ends it at once (the tap).
    void Skip();
    bool IsPlaying() const { return _playing; }
    /// What the last play was for.
    const Counts& GetLastCounts() const { return _counts; }
    /// How long it plays for `counts` when not skipped.
    static float GetDuration(const Counts& counts);
    /// The rarest rarity of `counts`; `count` when there is none.
    static Enums::ItemRarity Rarest(const Counts& counts);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Finish();

    Engine::Sequence _sequence;
    Counts _counts{};
    bool _playing = false;
    double _startedAt = 0;
    /// The frame it began: the tap that summoned is not a tap that skips.
    int _startFrame = 0;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
