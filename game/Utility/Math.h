#pragma once

#include "Utility/DateTime.h"

#include <span>

namespace Mirefold::Utilities {

/// Numeric helpers shared by the generators, the summons, the attempt counters and the spawner.
class Math {
public:
    /// Index drawn with probability weight / sum, from the shared `Engine::Random` (one draw), so a
    /// seeded sequence of draws repeats. -1 when `weights` is empty or sums to 0 (or when only
    /// negative weights leave no index reached). Zero weights are never chosen.
    static int GetWeightedRandom(std::span<const int> weights);

    /// Index drawn with probability weight / sum, from a generator of its own seeded afresh per
    /// draw (never from the shared one), so successive draws are independent and a seeded sequence
    /// elsewhere is undisturbed. -1 when `weights` is empty or sums to 0. Zero weights never win.
    static int GetWeightedRandom(std::span<const double> weights);

    /// (lastTime + cooldown seconds) - now: negative once the cooldown has passed.
    static TimeSpan RemainingTime(DateTime lastTime, DateTime now, float cooldownSeconds);

    /// Width in world units of a perspective camera's view at `cameraDistance` in front of it:
    /// aspect * 2 * distance * tan(half the vertical field of view, in degrees). Single precision.
    static float GetHorizontalScreenWorldSize(float aspect, float verticalFieldOfViewDegrees,
                                              float cameraDistance);

    /// `value` held to [0, 1].
    static float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    /// The nearest whole number, a half going to the even neighbour (2.5 → 2, 3.5 → 4), whatever the
    /// processor's rounding mode.
    static int RoundToEven(float value);
};

}  // namespace Mirefold::Utilities
