#pragma once

#include <array>
#include <cstdint>

namespace Mirefold::Engine {

/// The one shared, seedable generator that all gameplay randomness draws from (xoshiro128**,
/// seeded through splitmix64). Its results are the same on every platform and compiler: no
/// standard distribution is involved. One per thread, like the frame loop and its engine context,
/// so games on different threads draw apart; a thread starts from seed 0.
class Random {
public:
    /// The whole generator state; saved and restored around seeded sequences.
    struct State {
        std::array<std::uint32_t, 4> s{};
        friend bool operator==(const State&, const State&) = default;
    };

    /// Re-seeds the shared generator. The same seed always gives the same sequence.
    static void InitState(std::int32_t seed);
    static State GetState();
    static void SetState(const State& state);

    /// A uniform integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    /// A uniform float in [minInclusive, maxInclusive] (both ends can come out).
    static float Range(float minInclusive, float maxInclusive);
    /// A uniform float in [0, 1], both ends included.
    static float Value();
    /// The next raw 32 bits.
    static std::uint32_t NextUInt();
};

/// A generator of doubles in [0, 1) kept apart from the shared one, so that drawing from it never
/// disturbs a seeded gameplay sequence. One stream per thread, seeded from the system's entropy
/// unless `Seed` fixes it (headless runs do, for reproducible traces).
class UnseededRandom {
public:
    static double NextDouble();
    /// A fresh seed from this thread's stream, for generators made per draw.
    static std::uint64_t NextSeed();
    /// Fixes this thread's stream.
    static void Seed(std::uint64_t seed);
};

/// A small self-contained generator with the shared generator's algorithm, for code that needs a
/// private stream (per-draw generators, independent simulated players).
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed);
    std::uint32_t NextUInt();
    /// A uniform double in [0, 1).
    double NextDouble();
    /// A uniform integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    /// A uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

    Random::State GetState() const { return _state; }
    void SetState(const Random::State& state) { _state = state; }

private:
    Random::State _state;
};

}  // namespace Mirefold::Engine
