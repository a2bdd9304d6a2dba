/*
 * Checks how a lane orders its enemies, who stands in front of whom, and what removal or
 * destruction does to that. The fixture brings up an engine, an observer service and three
 * enemies; a test then fills a lane of its own and compares enemies by address. Iteration runs
 * from the head, nearest the hero, to the tail, and the neighbour lookups have to agree with it.
 */
#include "Gameplay/Enemy.h"
#include "Gameplay/EnemyLane.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using Mirefold::Kavo2::Gameplay::Enemy;
using Mirefold::Kavo2::Gameplay::EnemyLane;

namespace {

class EnemyLaneTest : public ::testing::Test {
protected:
    Enemy& Make(const char* name) {
        return Mirefold::Engine::SceneObject::Create(name).AddComponent<Enemy>();
    }
    static std::vector<const Enemy*> Order(const EnemyLane& lane) { return {lane.begin(), lane.end()}; }

    // Members are built in declaration order, so the engine exists before the services object, and
    // both exist before the enemies.
    Mirefold::Engine::Engine engine{{.rethrowExceptions = true}};
    Mirefold::ObserverSystem::ObserverService& bus =
        Mirefold::Engine::SceneObject::Create("Services")
            .AddComponent<Mirefold::ObserverSystem::ObserverService>();
    Enemy& a = Make("a");
    Enemy& b = Make("b");
    Enemy& c = Make("c");
};

}  // namespace

TEST_F(EnemyLaneTest, AnEmptyLaneHasNoHeadNoTailAndNobodyInFront) {
    EnemyLane lane;
    EXPECT_TRUE(lane.empty());
    EXPECT_EQ(lane.size(), 0u);
    EXPECT_EQ(lane.front(), nullptr);
    EXPECT_EQ(lane.back(), nullptr);
    EXPECT_EQ(lane.GetInFrontOf(a), nullptr);
    EXPECT_FALSE(lane.Remove(a));
}

TEST_F(EnemyLaneTest, EnemiesStandFromTheHeroOutwardsAndEachKnowsWhoRunsInFront) {
    EnemyLane lane;
    lane.PushBack(a);
    lane.PushBack(b);
    lane.PushFront(c);  // a jumper lands at the head
    EXPECT_EQ(Order(lane), (std::vector<const Enemy*>{&c, &a, &b}));
    EXPECT_EQ(lane.front(), &c);
    EXPECT_EQ(lane.back(), &b);
    // The order is c, a, b, so two steps back from the end land on a; this needs iterators that
    // walk backwards.
    EXPECT_EQ(*std::prev(lane.end(), 2), &a);
    EXPECT_EQ(lane.GetInFrontOf(c), nullptr) << "the head has nobody in front";
    EXPECT_EQ(lane.GetInFrontOf(a), &c);
    EXPECT_EQ(lane.GetInFrontOf(b), &a);

    EXPECT_TRUE(lane.Remove(a));
    EXPECT_FALSE(lane.Contains(a));
    EXPECT_EQ(lane.GetInFrontOf(a), nullptr) << "out of the lane";
    EXPECT_EQ(lane.GetInFrontOf(b), &c);
    EXPECT_EQ(lane.size(), 2u);
}

TEST_F(EnemyLaneTest, AnEnemyDeletedWhileInTheLaneReadsAsGone) {
    EnemyLane lane;
    lane.PushBack(a);
    lane.PushBack(b);
    lane.PushBack(c);
    // Nothing calls Remove for b: the lane has to notice by itself that the enemy is gone, in its
    // size as well as in its order.
    Mirefold::Engine::Destroy(b.GetSceneObject());
    engine.FlushDestroyed();
    EXPECT_EQ(Order(lane), (std::vector<const Enemy*>{&a, &c}));
    EXPECT_EQ(lane.size(), 2u);
    EXPECT_EQ(lane.GetInFrontOf(c), &a);
    EXPECT_EQ(*std::prev(lane.end()), &c);
    // The first step back gives c; the second has to pass b's old place to reach a.
    EXPECT_EQ(*--std::prev(lane.end()), &a) << "walking back skips the gone one too";
}
