/*
 * Small numeric helpers: weighted random choice, cooldown time, visible width and rounding. Both
 * weighted choices add up the weights, draw a point below the sum and return the index whose
 * running total first passes it, or -1 for an empty or zero-sum list.
 */
#include "Utility/Math.h"

#include "engine/Core/Random.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Mirefold::Utilities {

namespace {
constexpr float DegreesToRadians = 0.017453292f;

/// A uniform integer in [0, sum) from the shared generator. Sums beyond 32 bits cannot come from
/// one `Range` draw; they take 64 raw bits instead of overflowing.
std::int64_t DrawBelow(std::int64_t sum) {
    if (sum <= std::numeric_limits<std::int32_t>::max()) {
        return Engine::Random::Range(0, static_cast<std::int32_t>(sum));
    }
    const std::uint64_t high = Engine::Random::NextUInt();
    const std::uint64_t bits = (high << 32) | Engine::Random::NextUInt();
    return static_cast<std::int64_t>(bits % static_cast<std::uint64_t>(sum));
}
}  // namespace

int Math::GetWeightedRandom(std::span<const int> weights) {
    std::int64_t sum = 0;
    for (int weight : weights) sum += weight;
    if (weights.empty() || sum == 0) return -1;

    const std::int64_t r = DrawBelow(sum);
    // With weights 2, 0, 3 the sum is 5: draws 0 and 1 give index 0, draws 2 to 4 give index 2.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0) continue;
        total += weights[i];
        if (total > r) return static_cast<int>(i);
    }
    return -1;
}

int Math::GetWeightedRandom(std::span<const double> weights) {
    double sum = 0.0;
    for (double weight : weights) sum += weight;
    if (weights.empty() || sum == 0.0) return -1;

    // Unlike the integer overload, this one draws from a stream created and seeded for this call.
    Engine::RandomStream generator(Engine::UnseededRandom::NextSeed());
    const double threshold = sum * generator.NextDouble();
    double total = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0.0) continue;
        total += weights[i];
        if (total > threshold) return static_cast<int>(i);
    }
    return -1;
}

// The result is not clamped: a 60 second cooldown gives 15 seconds after 45, and minus 10 after
// 70.
TimeSpan Math::RemainingTime(DateTime lastTime, DateTime now, float cooldownSeconds) {
    const auto cooldown =
        std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double>(cooldownSeconds));
    return std::chrono::duration_cast<TimeSpan>((lastTime + cooldown) - now);
}

// Half the view angle gives half the height, hence the doubling. At 90 degrees, distance 10 and
// aspect 1.5, the height is 20 and the width 30.
float Math::GetHorizontalScreenWorldSize(float aspect, float verticalFieldOfViewDegrees,
                                         float cameraDistance) {
    return aspect * 2.0f * cameraDistance * std::tan(verticalFieldOfViewDegrees * 0.5f * DegreesToRadians);
}

int Math::RoundToEven(float value) {
    const double v = value;
    const double below = std::floor(v);
    const double fraction = v - below;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor is -3, gives
    // -2.
    const bool down = fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0.0);
    return static_cast<int>(down ? below : below + 1.0);
}

}  // namespace Mirefold::Utilities
