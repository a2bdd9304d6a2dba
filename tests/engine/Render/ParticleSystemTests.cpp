/*
 * Steps particle systems by hand with fixed time steps and checks their counts, positions and
 * stopped callback. The tests start from the settings Burst builds and override the few they care
 * about. Play comes first, then Step, and the counts are read after the steps.
 */
#include "engine/Render/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.bursts = {{0.0f, count}};
    s.lifetimeMin = s.lifetimeMax = lifetime;
    s.speedMin = 1, s.speedMax = 4;
    s.gravity = {0, -10};
    return s;
}

std::vector<Vector3> Simulate(std::uint64_t seed) {
    ParticleSettings s = Burst(0, 2);
    s.rateOverTime = 50;
    ParticleSystem p(s, seed);
    p.Play();
    for (int i = 0; i < 20; ++i) p.Step(1 / 60.0f);
    std::vector<Vector3> out;
    for (const auto& particle : p.GetParticles()) out.push_back(particle.position);
    return out;
}

}  // namespace

TEST(ParticleSystem, TheSameSeedAndStepsGiveTheSameParticles) {
    const auto a = Simulate(5), b = Simulate(5), c = Simulate(6);
    // Two empty lists would compare equal, so the run must have emitted something: 20 steps of
    // 1/60 s at 50 per second make about 16.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleSystem, ABurstEmitsOnceAndRateEmitsOverTime) {
    ParticleSystem burst(Burst(12, 5));
    burst.Play();
    burst.Step(0.1f);
    burst.Step(0.1f);
    EXPECT_EQ(burst.GetParticleCount(), 12);

    ParticleSettings rate = Burst(0, 5);
    rate.rateOverTime = 30;
    // Longer than the helper's 0.5 s, so emission does not end just as the steps do: 30 steps of
    // 1/60 s at 30 per second give 15.
    rate.duration = 1;
    ParticleSystem p(rate);
    p.Play();
    for (int i = 0; i < 30; ++i) p.Step(1 / 60.0f);
    EXPECT_EQ(p.GetParticleCount(), 15);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifeAndTheStoppedNoticeComesOnce) {
    ParticleSystem p(Burst(8, 0.3f));
    int stopped = 0;
    p.SetStoppedCallback([&] { ++stopped; });
    p.Play();
    p.Step(0.2f);
    EXPECT_EQ(p.GetParticleCount(), 8);
    EXPECT_EQ(stopped, 0);
    // Brings the total to 1.2 s, past both the 0.3 s life and the 0.5 s duration, with steps to
    // spare in which a repeated notice would be counted.
    for (int i = 0; i < 10; ++i) p.Step(0.1f);
    EXPECT_EQ(p.GetParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(stopped, 1);
}

TEST(ParticleSystem, StopLetsParticlesLiveOutUnlessCleared) {
    ParticleSettings s = Burst(0, 1);
    s.looping = true;
    s.rateOverTime = 100;
    ParticleSystem p(s);
    int stopped = 0;
    p.SetStoppedCallback([&] { ++stopped; });
    p.Play();
    p.Step(0.1f);
    p.Stop();
    const int left = p.GetParticleCount();
    EXPECT_GT(left, 0);
    p.Step(0.1f);
    EXPECT_EQ(p.GetParticleCount(), left);  // no new ones
    EXPECT_EQ(stopped, 0);
    p.Stop(true);
    EXPECT_EQ(p.GetParticleCount(), 0);
    EXPECT_EQ(stopped, 1);
}

TEST(ParticleSystem, GravityPullsParticlesDown) {
    ParticleSettings s = Burst(1, 5);
    // Without a starting speed only gravity acts: one second at -10 drops the particle about 5
    // units, from y = 2 to about -3, well under the bound of -1.
    s.speedMin = s.speedMax = 0;
    ParticleSystem p(s);
    p.SetPosition({1, 2, 0});
    p.Play();
    p.Step(0.0f);
    for (int i = 0; i < 10; ++i) p.Step(0.1f);
    ASSERT_EQ(p.GetParticleCount(), 1);
    EXPECT_LT(p.GetParticles()[0].position.y, 2.0f - 3.0f);
    DrawList list;
    p.Submit(list, DrawKey::World());
    EXPECT_EQ(list.GetItems().size(), 1u);
}
