/*
 * Publishes portal hits on a run's event bus and judges a skill by the event log, the damage
 * dealt, the buffs held and the casts reported. Each skill announces its progress under event
 * names that end in its id, and a hit on that channel makes it deal damage. Skills here subscribe
 * on construction and stop listening on disposal or deletion, so their lifetime decides what they
 * hear. The log and the damage list build up over a test, which is why tests clear them before the
 * step they want to judge.
 */
#include "Gameplay/IngameSkill.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "RemoteSettings/SkillSettings.h"
#include "game/Gameplay/RunTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using Enums::DamageType;
using Meta::Objective::ObjectiveReport;
using ObserverSystem::Handler;
using ObserverSystem::ObserverEvent;
using RemoteSettings::SkillSettings;

// The default multiplier of 3 is part of the expected damage in the test of the skill with a
// duration, so changing it here breaks the sum there.
std::shared_ptr<SkillSettings> Skill(std::string id, int fillRequirement, float duration,
                                     float powerMultiplier = 3.0f) {
    auto settings = std::make_shared<SkillSettings>();
    settings->id = std::move(id);
    settings->fillRequirement = fillRequirement;
    settings->duration = duration;
    settings->powerMultiplier = powerMultiplier;
    return settings;
}

/// A started run on a portal that does not fall, with the spell casts counted.
class IngameSkillTest : public Testing::RunTest {
protected:
    // The receiver is static state shared with the rest of the process. The one it replaces is
    // kept for the destructor, and values are summed rather than calls counted.
    IngameSkillTest() {
        _previousReceiver = ObjectiveReport::SetReceiver([this](Enums::ObjectiveType type, int value) {
            if (type == Enums::ObjectiveType::CastXSpells) casts += value;
        });
    }
    // The counting lambda holds this fixture's address, so the earlier receiver must be back
    // before the fixture is gone; otherwise a later report would write into a dead object.
    ~IngameSkillTest() override { ObjectiveReport::SetReceiver(std::move(_previousReceiver)); }

    void PortalHit() { bus->Notify(ObserverEvent::Gameplay::OnPortalHit, false); }
    // Other sources may also add to the damage list, so hits are picked by type. The result is a
    // copy and stays valid when the list is cleared.
    std::vector<Testing::DealtDamage> SkillDamage() const {
        std::vector<Testing::DealtDamage> hits;
        for (const auto& hit : damage) {
            if (hit.type == DamageType::Skill) hits.push_back(hit);
        }
        return hits;
    }

    int casts = 0;

private:
    ObjectiveReport::Receiver _previousReceiver;
};

TEST_F(IngameSkillTest, ConstructionAnnouncesTheSkillAndAFullCounter) {
    IngameSkill skill(Skill("Blade", 4, 0.0f));
    // Compares the whole log, so an extra event or a swapped order fails too. The counter starts
    // at the requirement, 4, and counts down.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"Gameplay_OnSkillInitialized[\"Blade\"]",
                                                      "Gameplay_OnSkillFillChangedBlade[4]"}));
    EXPECT_THROW(IngameSkill(nullptr), std::invalid_argument);
}

TEST_F(IngameSkillTest, ASkillWithADurationFiresOnItsRequirementAndGrantsItsBuffsForItsDuration) {
    auto settings = Skill("Storm", 5, 3.0f);
    settings->buffs.emplace("Power", 5.0f);
    settings->buffs.emplace("CritDamageBonus", 0.25f);
    IngameSkill skill(settings);
    StartRun(1e12);

    struct Hit {
        int counter;
        bool active;
    };
    // With a requirement of 5, four hits count down to 1 and the fifth fires. The counter then
    // shows the duration of 3, which is spent in hits and not in seconds: 2, 1, and the eighth hit
    // ends it and shows 5 again.
    const Hit hits[] = {{4, false}, {3, false}, {2, false}, {1, false}, {3, true},
                        {2, true},  {1, true},  {5, false}, {4, false}, {3, false}};
    // Read while the skill holds no buffs, so that its 5 can be added by hand below.
    const double basePower = Power();
    for (std::size_t i = 0; i < std::size(hits); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        // Cleared for each hit, so the checks below see just the events and damage of this one.
        log->Clear();
        damage.clear();
        PortalHit();
        EXPECT_EQ(log->ArgumentsOf("Gameplay_OnSkillFillChangedStorm"),
                  std::vector<std::string>{"[" + std::to_string(hits[i].counter) + "]"});
        EXPECT_EQ(skill.IsActive(), hits[i].active);
        EXPECT_FLOAT_EQ(BuffManager::GetBuff(Enums::BuffType::Power), hits[i].active ? 5.0f : 0.0f);
        EXPECT_FLOAT_EQ(BuffManager::GetBuff(Enums::Stat::CritDamageBonus), hits[i].active ? 0.25f : 0.0f);
        // Index 7 is the eighth hit, the one that uses up the duration.
        EXPECT_EQ(log->Count("Gameplay_OnSkillDeactivatedStorm"), i == 7 ? 1 : 0);
        if (i != 4) {
            EXPECT_TRUE(SkillDamage().empty());
            continue;
        }
        EXPECT_EQ(log->ArgumentsOf("Gameplay_OnSkillActivatedStorm"), std::vector<std::string>{"[true]"});
        const auto skillHits = SkillDamage();
        ASSERT_EQ(skillHits.size(), 1u);
        const double boosted = basePower + 5.0;
        // The buffs must be granted before the damage is worked out: the expected centre is (base
        // + 5) × 3, not base × 3.
        EXPECT_TRUE(Testing::WithinSpread(skillHits[0].amount, boosted * 3.0)) << "the hit follows the buffs";
        EXPECT_FALSE(skillHits[0].crit);
        EXPECT_TRUE(skillHits[0].showFloatingText);
    }
    EXPECT_EQ(casts, 1);
}

TEST_F(IngameSkillTest, AnInstantSkillFiresEveryRequirementWithoutEverBecomingActive) {
    auto settings = Skill("Bolt", 2, 0.0f);
    settings->buffs.emplace("Power", 5.0f);
    IngameSkill skill(settings);
    StartRun(1e12);
    // Drops the events from construction, which would otherwise head the list of counters.
    log->Clear();
    for (int i = 0; i < 4; ++i) {
        PortalHit();
        EXPECT_FALSE(skill.IsActive());
    }
    // The second hit fires and the counter goes straight back to 2, so a 0 is not announced.
    EXPECT_EQ(log->ArgumentsOf("Gameplay_OnSkillFillChangedBolt"),
              (std::vector<std::string>{"[1]", "[2]", "[1]", "[2]"}));
    // The argument is false here and true for the skill with a duration.
    EXPECT_EQ(log->ArgumentsOf("Gameplay_OnSkillActivatedBolt"),
              (std::vector<std::string>{"[false]", "[false]"}));
    EXPECT_EQ(log->Count("Gameplay_OnSkillHitBolt"), 2);
    EXPECT_EQ(SkillDamage().size(), 2u);
    EXPECT_EQ(BuffManager::GetBuffCount(), 0u) << "an instant skill grants no buffs";
    EXPECT_EQ(casts, 2);
}

TEST_F(IngameSkillTest, EachSkillHearsOnlyTheHitsOfItsOwnChannel) {
    // The multipliers 3 and 10 tell the two skills apart by damage, and requirements of 10 keep
    // either from firing by itself.
    IngameSkill blade(Skill("Blade", 10, 0.0f, 3.0f));
    IngameSkill storm(Skill("Storm", 10, 0.0f, 10.0f));
    StartRun(1e12);
    // A skill view that strikes on its own announces one more hit on its skill's channel.
    bus->Notify("Gameplay_OnSkillHitBlade");
    const auto hits = SkillDamage();
    ASSERT_EQ(hits.size(), 1u);
    // The 5% on each side is the random spread. A hit by the other skill would be about 10 times
    // the power, far outside.
    EXPECT_GE(hits[0].amount, Power() * 3.0 * 0.95) << "the hit of the skill of that channel";
    EXPECT_LE(hits[0].amount, Power() * 3.0 * 1.05);
}

TEST_F(IngameSkillTest, DisposingStopsListeningAndLeavesTheBuffsOfARunningDuration) {
    auto settings = Skill("Storm", 1, 5.0f);
    settings->buffs.emplace("Power", 5.0f);
    auto skill = std::make_unique<IngameSkill>(settings);
    StartRun(1e12);
    PortalHit();
    ASSERT_TRUE(skill->IsActive());

    skill->Dispose();
    // A second disposal must do nothing more.
    skill->Dispose();
    log->Clear();
    damage.clear();
    PortalHit();
    bus->Notify("Gameplay_OnSkillHitStorm");
    EXPECT_EQ(log->Count("Gameplay_OnSkillFillChangedStorm"), 0);
    EXPECT_TRUE(SkillDamage().empty());
    // Disposal does not take back what a running duration has granted, so the buff outlives its
    // skill.
    EXPECT_FLOAT_EQ(BuffManager::GetBuff(Enums::BuffType::Power), 5.0f);

    auto undisposed = std::make_unique<IngameSkill>(Skill("Bolt", 1, 0.0f));
    // Counted with the skill alive, so a drop of exactly one shows that the destructor removed its
    // handler.
    const std::size_t listening = bus->GetHandlerCount(ObserverEvent::Gameplay::OnPortalHit);
    undisposed.reset();
    EXPECT_EQ(bus->GetHandlerCount(ObserverEvent::Gameplay::OnPortalHit), listening - 1)
        << "a skill deleted without disposing stops listening too";
    EXPECT_FALSE(bus->HasHandlers("Gameplay_OnSkillHitBolt"));
}

TEST_F(IngameSkillTest, ASkillWhoseHitWinsTheStageMayBeDeletedByTheEndOfTheRun) {
    // As the run control does at the end of a run: the skill is disposed and deleted at once.
    auto skill = std::make_unique<IngameSkill>(Skill("Bolt", 1, 0.0f, 1000.0f));
    // The portal falls inside the skill's own hit, so this handler deletes the skill while its
    // code is still on the call stack. After that hit the skill may not touch its members.
    bus->Subscribe(ObserverEvent::Gameplay::OnPortalDestroyed, Handler<>::Bind(this, 2, [this, &skill] {
                       portal->Disable();
                       skill.reset();
                   }));
    // The portal takes 100 times the power and the skill deals about 1000 times, so one hit is
    // enough whatever the spread.
    StartRun(Power() * 100.0);
    log->Clear();
    PortalHit();
    EXPECT_FALSE(skill);
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalDestroyed), 1);
    EXPECT_EQ(log->Count("Gameplay_OnSkillFillChangedBolt"), 0) << "a deleted skill announces nothing more";
    EXPECT_EQ(casts, 1);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
