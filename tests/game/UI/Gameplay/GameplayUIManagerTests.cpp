/*
 * Drives the in-game HUD through the events it listens to and checks what appears: damage numbers,
 * bars, rune arrows, splash words and skill views. The fixture's short helpers send those events
 * and read widths and active labels back; a test then runs the world for some frames or seconds so
 * that animations and per-frame checks take place. Game states matter to the order: a run ends
 * with GameOver, passes through AutoPlay and begins afresh with Started. The last test measures
 * the whole HUD at several screen sizes.
 */
#include "Gameplay/IngameSkill.h"
#include "ObserverSystem/Handler.h"
#include "RemoteSettings/SkillSettings.h"
#include "Scenes/HudTemplates.h"
#include "Structs/Enums/DamageType.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "UI/Gameplay/Skills/DirectUISkill.h"
#include "UI/Gameplay/Skills/ProjectileUISkill.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "game/UI/Gameplay/HudWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Mirefold::Engine::Color;
using Mirefold::Engine::Vector3;
using Mirefold::Kavo2::Enums::DamageType;
using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Scenes::HudTemplates;
using Mirefold::Kavo2::Testing::HudTest;
using Mirefold::Kavo2::UI::Gameplay::GameplayUIManager;
using Mirefold::Kavo2::UI::Gameplay::RuneVisibility;
using Mirefold::ObserverSystem::ObserverEvent;
namespace Engine = Mirefold::Engine;

namespace {

class GameplayUIManagerTest : public HudTest {
protected:
    /// The damage numbers on screen now.
    std::vector<Engine::UI::Label*> Numbers() {
        std::vector<Engine::UI::Label*> shown;
        Engine::SceneObject* layer = Hud().effectsParent->GetSceneObject();
        for (std::size_t i = 0; i < layer->GetChildCount(); ++i) {
            Engine::SceneObject* child = layer->GetChild(i);
            // A number that has finished stays under the layer but inactive, waiting in its pool,
            // so only active labels are on screen.
            if (!child->IsActiveSelf()) continue;
            if (auto* label = child->GetComponent<Engine::UI::Label>()) shown.push_back(label);
        }
        return shown;
    }
    // The amount is fixed at 1234, which the HUD shows as 1.23K. The last flag tells whether the
    // hit may show a number at all.
    void Hit(DamageType type = DamageType::Enemy, bool crit = false, bool shown = true) {
        Bus().Notify(ObserverEvent::Gameplay::OnDealDamage, 1234.0, type, crit, shown);
    }
    // Sets the place to which the following hits belong, so it has to be sent before them.
    void At(Vector3 world) { Bus().Notify(ObserverEvent::Gameplay::OnDamageContextPosition, world); }
    float Width(const Engine::UI::Image* image) { return image->GetRect()->GetSizeDelta().x; }
    void State(GameState state) { Bus().Notify(ObserverEvent::Gameplay::OnGameStateChanged, state); }
    /// Frames until `label` goes back to its pool.
    int Lifetime(Engine::UI::Label& label) {
        int frames = 0;
        // The limit of 1000 frames keeps a number that never returns from hanging the test.
        while (label.GetSceneObject()->IsActiveSelf() && frames < 1000) {
            world.RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(GameplayUIManagerTest, NumbersOfOnePlaceStackUpwardsAndAHitElsewhereStartsAgain) {
    At({1, 1, 0});
    // The context position is in screen pixels; dividing by the canvas scale turns it into the
    // units of the anchored positions compared below.
    const float baseY = Hud().GetDamageContextPosition().y / Hud().canvas->GetScaleFactor();
    const float baseX = Hud().GetDamageContextPosition().x / Hud().canvas->GetScaleFactor();
    for (int i = 0; i < 3; ++i) Hit();
    std::vector<Engine::UI::Label*> numbers = Numbers();
    ASSERT_EQ(numbers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Engine::Vector2 at = numbers[static_cast<std::size_t>(i)]->GetRect()->GetAnchoredPosition();
        // The first number sits 180 above the place and each later one 30 higher, so the third is
        // at 240.
        EXPECT_FLOAT_EQ(at.y, baseY + 180.0f + 30.0f * static_cast<float>(i));
        // The sideways shift varies from number to number, so only its range is checked.
        EXPECT_GE(at.x, baseX - 40.0f);
        EXPECT_LE(at.x, baseX + 39.0f);
        EXPECT_EQ(numbers[static_cast<std::size_t>(i)]->GetText(), "1.23K");
    }
    EXPECT_EQ(Hud().GetFloatingTextCount(), 3);

    At({-2, 1, 0});
    Hit();
    const float otherY = Hud().GetDamageContextPosition().y / Hud().canvas->GetScaleFactor();
    // Back at 180: the new place started its own stack although the older numbers are still
    // showing.
    EXPECT_FLOAT_EQ(Numbers().back()->GetRect()->GetAnchoredPosition().y, otherY + 180.0f);
    // The same place again keeps stacking.
    At({-2, 1, 0});
    Hit();
    EXPECT_FLOAT_EQ(Numbers().back()->GetRect()->GetAnchoredPosition().y, otherY + 210.0f);

    world.RunSeconds(4);
    EXPECT_TRUE(Numbers().empty()) << "every number goes back to the pool";
    EXPECT_EQ(Hud().GetFloatingTextCount(), 0);
}

TEST_F(GameplayUIManagerTest, AHitWithoutItsNumberShowsNothingAndKeepsTheStack) {
    At({1, 1, 0});
    Hit();
    // A hidden hit must not take a step in the stack either, or the next visible number would
    // leave a gap of 30.
    Hit(DamageType::Rune, false, false);
    EXPECT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Hud().GetFloatingTextCount(), 1);
}

TEST_F(GameplayUIManagerTest, NumbersAreColouredByTheirKindAndACriticalOneIsLargerAndSlower) {
    // Enemy is listed twice because the critical flag changes its colour while the type stays the
    // same.
    const struct {
        DamageType type;
        bool crit;
        Color color;
    } cases[] = {
        {DamageType::Rune, false, Color::FromBytes(225, 181, 63)},
        {DamageType::Enemy, false, Color::FromBytes(255, 255, 255)},
        {DamageType::Enemy, true, Color::FromBytes(121, 5, 8)},
        {DamageType::Skill, false, Color::FromBytes(41, 33, 79)},
    };
    for (const auto& c : cases) EXPECT_EQ(GameplayUIManager::GetDamageColor(c.type, c.crit), c.color);

    At({1, 1, 0});
    Hit(DamageType::Enemy, true);
    Engine::UI::Label& crit = *Numbers().back();
    EXPECT_EQ(crit.GetColor(), Color::FromBytes(121, 5, 8));
    float largest = 0;
    // Follows the label frame by frame because the pop is brief. The bound is 1.5 * 1.3 = 1.95, a
    // little under the 2.1 that 1.4 times 1.5 gives, as no frame need fall on the exact peak.
    for (int i = 0; i < 30; ++i) {
        world.RunFrames(1);
        largest = std::max(largest, crit.GetTransform().GetLocalScale().x);
    }
    EXPECT_GT(largest, 1.5f * 1.3f) << "a critical number pops to 1.4 times the plain one's size";
    // The 30 frames already run above belong to the critical number's life as well.
    const int critLife = 30 + Lifetime(crit);

    // A new place keeps the plain number out of the critical one's stack.
    At({3, 1, 0});
    Hit();
    Engine::UI::Label& plain = *Numbers().back();
    EXPECT_EQ(plain.GetColor(), Color::White());
    const int plainLife = Lifetime(plain);
    // Compares the two lives as a ratio, so the test does not depend on either exact duration.
    EXPECT_GT(static_cast<float>(critLife), 1.25f * static_cast<float>(plainLife));
}

TEST_F(GameplayUIManagerTest, ANewRunStartsWithFullBarsNoGaugeNoArrowsAndFadesIn) {
    Bus().Notify(ObserverEvent::Gameplay::OnPortalHpChanged, 25.0, 100.0);
    Bus().Notify(ObserverEvent::Gameplay::OnPortalStaggerChanged, 50.0f, 100.0f);
    // Switched on by hand so that the start of the next run has an arrow to put away.
    Hud().leftRuneTracker->SetActive(true);
    world.RunSeconds(0.2f);
    // A quarter of the hit points gives 269, a quarter of the full 1076; half of the stagger gives
    // 440 of 880. Both have arrived after 0.2 seconds, while the trailing bar needs longer.
    EXPECT_FLOAT_EQ(Width(Hud().mainHpFill), 269.0f);
    EXPECT_FLOAT_EQ(Width(Hud().staggerFill), 440.0f);
    EXPECT_GT(Width(Hud().secondaryHpFill), 269.0f) << "the trailing bar follows behind";
    world.RunSeconds(2);
    EXPECT_NEAR(Width(Hud().secondaryHpFill), 269.0f, 0.5f);

    State(GameState::GameOver);
    world.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(Hud().hudCg->GetAlpha(), 0.0f);
    State(GameState::AutoPlay);
    State(GameState::Started);
    // No frame has run since Started, so the bars must jump to their new-run widths rather than
    // slide there.
    EXPECT_FLOAT_EQ(Width(Hud().mainHpFill), GameplayUIManager::BarWidth);
    EXPECT_FLOAT_EQ(Width(Hud().secondaryHpFill), GameplayUIManager::BarWidth);
    EXPECT_FLOAT_EQ(Width(Hud().staggerFill), 0.0f);
    EXPECT_FALSE(Hud().leftRuneTracker->IsActiveSelf());
    EXPECT_FALSE(Hud().rightRuneTracker->IsActiveSelf());
    // The fade-in starts from nothing. It is partly done after 0.25 seconds and complete after
    // 0.55.
    EXPECT_FLOAT_EQ(Hud().hudCg->GetAlpha(), 0.0f);
    world.RunSeconds(0.25f);
    EXPECT_GT(Hud().hudCg->GetAlpha(), 0.2f);
    EXPECT_LT(Hud().hudCg->GetAlpha(), 1.0f);
    world.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(Hud().hudCg->GetAlpha(), 1.0f);
}

TEST_F(GameplayUIManagerTest, ARuneOffTheRightEdgeShowsOnlyTheRightArrowAndOnScreenNone) {
    Engine::SceneObject& rune = Engine::SceneObject::Create("Test Rune");
    Hud().runeGo = &rune;
    const Engine::CameraComponent& camera = *Engine::CameraComponent::GetMain();
    // Viewport coordinates run from 0 to 1 across the screen, so 1.4 and -0.4 lie beyond the right
    // and left edges, at the same height and 10 units from the camera.
    const Vector3 middle = camera.ViewportToWorldPoint({0.5f, 0.5f, 10.0f});
    const Vector3 right = camera.ViewportToWorldPoint({1.4f, 0.5f, 10.0f});
    const Vector3 left = camera.ViewportToWorldPoint({-0.4f, 0.5f, 10.0f});

    rune.GetTransform().SetPosition(right);
    // The arrows are updated as frames run, so a moved rune needs one frame before it is checked.
    world.RunFrames(1);
    EXPECT_EQ(Hud().GetRuneVisibility(), RuneVisibility::OutRight);
    EXPECT_TRUE(Hud().rightRuneTracker->IsActiveSelf());
    EXPECT_FALSE(Hud().leftRuneTracker->IsActiveSelf());

    rune.GetTransform().SetPosition(left);
    world.RunFrames(1);
    EXPECT_FALSE(Hud().rightRuneTracker->IsActiveSelf());
    // Going straight from right to left shows that the arrow of the old side is put away, not just
    // the new one shown.
    EXPECT_TRUE(Hud().leftRuneTracker->IsActiveSelf());

    rune.GetTransform().SetPosition(middle);
    world.RunFrames(1);
    EXPECT_EQ(Hud().GetRuneVisibility(), RuneVisibility::In);
    EXPECT_FALSE(Hud().rightRuneTracker->IsActiveSelf());
    EXPECT_FALSE(Hud().leftRuneTracker->IsActiveSelf());

    // An inactive rune is not tracked.
    rune.SetActive(false);
    // An active rune at this spot lit the right arrow above.
    rune.GetTransform().SetPosition(right);
    world.RunFrames(1);
    EXPECT_FALSE(Hud().rightRuneTracker->IsActiveSelf());
}

TEST_F(GameplayUIManagerTest, LateHitPointsAfterGameOverMoveTheBarsUntilTheDemonstration) {
    State(GameState::GameOver);
    Bus().Notify(ObserverEvent::Gameplay::OnPortalHpChanged, 50.0, 100.0);
    // Half of 1076. GameOver alone does not stop the bars, so a last hit that arrives late is
    // still shown.
    EXPECT_FLOAT_EQ(Width(Hud().mainHpFill), 538.0f);
    State(GameState::AutoPlay);
    Bus().Notify(ObserverEvent::Gameplay::OnPortalHpChanged, 10.0, 100.0);
    // Had AutoPlay let the change through, the bar would have dropped to 107.6.
    EXPECT_FLOAT_EQ(Width(Hud().mainHpFill), 538.0f);
}

TEST_F(GameplayUIManagerTest, SplashWordsPlayOnRealTimeForTheBlastTheCheatedDeathAndTheRevive) {
    const struct {
        std::function<void()> trigger;
        std::string key;
    } cases[] = {
        {[this] { Bus().Notify(ObserverEvent::Gameplay::OnPortalStaggered); }, "UI/RUNEBLAST"},
        {[this] { Bus().Notify(ObserverEvent::Gameplay::OnPlayerCheatDeath); }, "UI/CHEATDEATH"},
        {[this] { Bus().Notify(ObserverEvent::Gameplay::OnRevive, true); }, "UI/REVIVED"},
    };
    for (const auto& c : cases) {
        c.trigger();
        world.RunFrames(1);
        EXPECT_TRUE(Hud().splashTmp->GetSceneObject()->IsActiveSelf()) << c.key;
        // Compares with the looked-up text rather than a fixed word, so the test holds whatever
        // the language table says.
        EXPECT_EQ(Hud().splashTmp->GetText(), Mirefold::Utilities::Language::GetString(c.key));
        EXPECT_FLOAT_EQ(Hud().splashTmp->GetRect()->GetAnchoredPosition().y, -200.0f);
        // The slow-motion finish does not slow it.
        Engine::Time::SetTimeScale(0.1f);
        world.RunSeconds(0.4f);
        EXPECT_TRUE(Hud().splashTmp->GetSceneObject()->IsActiveSelf()) << c.key;
        // At this time scale a word running on game time would have aged by only a tenth as much
        // and would still be showing.
        world.RunSeconds(0.45f);
        // The time scale is global, so it goes back to normal before the next word is triggered.
        Engine::Time::SetTimeScale(1.0f);
        EXPECT_FALSE(Hud().splashTmp->GetSceneObject()->IsActiveSelf()) << c.key;
    }
    Bus().Notify(ObserverEvent::Gameplay::OnRevive, false);
    world.RunFrames(1);
    EXPECT_FALSE(Hud().splashTmp->GetSceneObject()->IsActiveSelf()) << "a declined revive says nothing";
}

TEST_F(GameplayUIManagerTest, GameOverDestroysEverySkillViewAndAnnouncesEachOnce) {
    Bus().Notify(ObserverEvent::Gameplay::OnSkillInitialized, std::string("Cleave"));
    Bus().Notify(ObserverEvent::Gameplay::OnSkillInitialized, std::string("Thunder"));
    Engine::SceneObject* skills = Hud().skillsParent->GetSceneObject();
    ASSERT_EQ(skills->GetChildCount(), 2u);
    // The skill's id picks the kind of view: Cleave gets a direct one and Thunder a projectile
    // one, added in the order of the events.
    EXPECT_NE(skills->GetChild(0)->GetComponent<Mirefold::Kavo2::UI::Gameplay::Skills::DirectUISkill>(),
              nullptr);
    EXPECT_NE(skills->GetChild(1)->GetComponent<Mirefold::Kavo2::UI::Gameplay::Skills::ProjectileUISkill>(),
              nullptr);
    // The event carries the skill's id in its name, so it is meant for the Cleave view and fills
    // that counter.
    Bus().Notify(ObserverEvent::Gameplay::OnSkillFillChangedFor("Cleave"), 7);
    EXPECT_EQ(skills->GetChild(0)->FindChild("Counter/Text")->GetComponent<Engine::UI::Label>()->GetText(),
              "7");

    State(GameState::GameOver);
    // The announcements go out during the state change itself, one for each of the two views.
    EXPECT_EQ(world.Count("Gameplay_OnSkillUIDestroyed"), 2u);
    // The destroyed views leave the parent only once a frame has run.
    world.RunFrames(1);
    EXPECT_EQ(skills->GetChildCount(), 0u);
}

/// A skill of `id` that fires on the second portal hit.
std::shared_ptr<Mirefold::Kavo2::RemoteSettings::SkillSettings> Skill(std::string id, float duration) {
    auto settings = std::make_shared<Mirefold::Kavo2::RemoteSettings::SkillSettings>();
    settings->id = std::move(id);
    settings->powerMultiplier = 3;
    settings->fillRequirement = 2;
    settings->duration = duration;
    return settings;
}

TEST_F(GameplayUIManagerTest, AFiringDealsItsDamageOnceWhateverViewShowsIt) {
    // A direct view strikes itself, a thrown one leaves the strike to the skill, and a skill
    // without a view strikes alone.
    int skillHits = 0;
    Bus().Subscribe(ObserverEvent::Gameplay::OnDealDamage,
                    Mirefold::ObserverSystem::Handler<double, DamageType, bool, bool>::Bind(
                        this, 1, [&skillHits](double, DamageType type, bool, bool) {
                            // Other kinds of damage arrive on the same event, so only hits of type
                            // Skill are counted.
                            skillHits += type == DamageType::Skill ? 1 : 0;
                        }));
    // Four cases: a direct view, a lasting skill of 3 seconds, a thrown one, and an id that has no
    // view.
    for (const std::string id : {"Cleave", "Bulwark", "Thunder", "Nameless"}) {
        ASSERT_EQ(HudTemplates::IsProjectileSkill(id), id == "Thunder");
        const bool lasting = id == "Bulwark";
        Mirefold::Kavo2::Gameplay::IngameSkill skill(Skill(id, lasting ? 3.0f : 0.0f));
        // Emptied for each skill so that the counts below belong to this one's firing.
        world.recorder->Clear();
        skillHits = 0;
        Bus().Notify(ObserverEvent::Gameplay::OnPortalHit, false);
        Bus().Notify(ObserverEvent::Gameplay::OnPortalHit, false);
        // No frame runs between the second hit and this check, so the damage has to be dealt
        // within that notification. A count of 2 would mean that view and skill both struck.
        EXPECT_EQ(skillHits, 1) << id;
        EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnSkillHitFor(id)), 1u) << id;
        skill.Dispose();
        // Ends the run and begins a new one, which destroys this skill's view before the next
        // skill is made.
        State(GameState::GameOver);
        State(GameState::AutoPlay);
        State(GameState::Started);
    }
}

TEST_F(GameplayUIManagerTest, TheHudsFixedPartsStayOnScreenAndOutOfThePlayAreaFrom4By3To21By9) {
    Bus().Notify(ObserverEvent::Gameplay::OnSkillInitialized, std::string("Thunder"));
    // A skill view and both arrows are put up by hand so that the measurement can include them.
    Hud().leftRuneTracker->SetActive(true);
    Hud().rightRuneTracker->SetActive(true);
    // Longer than the fade-in, which is complete after 0.55 seconds, so the HUD is at full opacity
    // when it is measured.
    world.RunSeconds(0.6f);
    const struct {
        int width;
        int height;
    } sizes[] = {{1024, 768},  {1280, 960},  {1280, 720}, {1920, 1080},
                 {2340, 1080}, {2520, 1080}, {3440, 1440}};
    for (const auto& size : sizes) {
        Engine::RenderSystem::Get().SetScreenSize(size.width, size.height);
        // Lets the canvas and its layout take up the new screen size before it is read.
        world.RunFrames(2);
        const auto dump = Engine::UI::DescribeInterface(Engine::UI::UISystem::Get());
        // The limit is a fraction of the screen height, so it is worked out anew for each size; no
        // HUD element may have a smaller y.
        const float playTop = HudTemplates::PlayAreaTop * static_cast<float>(size.height);
        int checked = 0;
        for (const auto& element : dump["elements"]) {
            const std::string path = element["path"];
            if (!path.starts_with("GameplayCanvas/Hud/") || !element["visible"].get<bool>()) continue;
            const auto& r = element["rect"];
            const float x = r[0], y = r[1], w = r[2], h = r[3];
            // An element without area, such as a fill at width 0, covers nothing and has no
            // position worth checking.
            if (w <= 0 || h <= 0) continue;
            ++checked;
            EXPECT_GE(y, playTop) << path << " at " << size.width << "x" << size.height;
            // Half a pixel of tolerance at the screen's edges absorbs rounding from the canvas
            // scale; the play area's limit gets none.
            EXPECT_GE(x, -0.5f) << path << " at " << size.width << "x" << size.height;
            EXPECT_LE(x + w, static_cast<float>(size.width) + 0.5f) << path << " at " << size.width;
            EXPECT_LE(y + h, static_cast<float>(size.height) + 0.5f) << path << " at " << size.width;
        }
        // Without this the test would pass if the path filter matched nothing, for example after
        // the canvas was renamed.
        EXPECT_GT(checked, 10) << size.width << "x" << size.height;
    }
}

}  // namespace
