/*
 * Implements one small generator and the draws built on it. The public classes share these helpers
 * and differ only in whose state they advance: the thread's shared one, the thread's unseeded one,
 * or a stream's own. Each raw draw moves the state on, so a change in how many draws a helper uses
 * shifts everything that follows in a seeded sequence.
 */
#include "engine/Core/Random.h"

#include <random>

namespace Mirefold::Engine {
namespace {

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Random::State MakeState(std::uint64_t seed) {
    Random::State state;
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    // Two 64-bit outputs fill the four words, low half first; another order would change every
    // seeded sequence.
    state.s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0)
        state.s[0] = 1;  // all-zero is a fixed point
    return state;
}

std::uint32_t Rotl(std::uint32_t x, int k) {
    // `k` must lie in 1 to 31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

std::uint32_t Next(Random::State& state) {
    auto& s = state.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Saved before `s[1]` is changed below; the result above likewise comes from the old state.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// Lemire's multiply-and-reject: unbiased and the same everywhere.
std::int32_t IntRange(Random::State& state, std::int32_t minInclusive, std::int32_t maxExclusive) {
    // An empty range uses no draw, so the sequence stays where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the span may exceed a signed 32-bit value.
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The product's high half is the offset: a draw of 3221225472 with span 6 gives 4.5 times
    // 2^32, so the offset is 4.
    std::uint64_t m = static_cast<std::uint64_t>(Next(state)) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 modulo `span`, 4 for a span of 6. Redrawing while `low` is below it leaves
        // each offset equally many draws. It is smaller than `span`, so the division is needed
        // only in this branch.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next(state)) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Unit(Random::State& state) {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(Next(state) >> 8) * (1.0f / 16777215.0f);
}

float FloatRange(Random::State& state, float minInclusive, float maxInclusive) {
    // One draw is used even when both ends are equal. With the ends swapped the value runs
    // downwards and the clamp below is skipped.
    const float value = minInclusive + (maxInclusive - minInclusive) * Unit(state);
    // Rounding may step past the upper end by one ulp; the range is inclusive, not wider.
    return value > maxInclusive && maxInclusive >= minInclusive ? maxInclusive : value;
}

double UnitDouble(Random::State& state) {
    // Two draws in a fixed order (never both in one expression: their order would be unspecified).
    const std::uint64_t high = Next(state) >> 5;  // 27 bits
    const std::uint64_t low = Next(state) >> 6;   // 26 bits
    // Together 53 bits, a double's full precision, scaled by 2^-53; the largest result stays just
    // under 1.
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

Random::State& Shared() {
    // Made at compile time, so a thread's first draw pays no initialisation check.
    constinit thread_local Random::State state = MakeState(0);
    return state;
}

struct ThreadStream {
    Random::State state =
        MakeState((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
};

// The first use on a thread reads the system's entropy, even when that use is `Seed`.
ThreadStream& Unseeded() {
    thread_local ThreadStream stream;
    return stream;
}

}  // namespace

void Random::InitState(std::int32_t seed) {
    // Going through `uint32_t` prevents sign extension: -1 seeds as 4294967295.
    Shared() = MakeState(static_cast<std::uint32_t>(seed));
}
Random::State Random::GetState() {
    return Shared();
}
void Random::SetState(const State& state) {
    Shared() = state;
}
std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    return IntRange(Shared(), minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return FloatRange(Shared(), minInclusive, maxInclusive);
}
float Random::Value() {
    return Unit(Shared());
}
std::uint32_t Random::NextUInt() {
    return Next(Shared());
}

double UnseededRandom::NextDouble() {
    return UnitDouble(Unseeded().state);
}
std::uint64_t UnseededRandom::NextSeed() {
    Random::State& state = Unseeded().state;
    // Drawn in its own statement so that the high half is always the earlier draw.
    const std::uint64_t high = Next(state);
    return (high << 32) | Next(state);
}
void UnseededRandom::Seed(std::uint64_t seed) {
    Unseeded().state = MakeState(seed);
}

RandomStream::RandomStream(std::uint64_t seed) : _state(MakeState(seed)) {}
std::uint32_t RandomStream::NextUInt() {
    return Next(_state);
}
double RandomStream::NextDouble() {
    return UnitDouble(_state);
}
std::int32_t RandomStream::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    return IntRange(_state, minInclusive, maxExclusive);
}
float RandomStream::Range(float minInclusive, float maxInclusive) {
    return FloatRange(_state, minInclusive, maxInclusive);
}

}  // namespace Mirefold::Engine
