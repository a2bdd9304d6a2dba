/*
 * Maps linear progress to eased progress. EvaluateEase clamps its input and picks a formula by
 * enumerator; the bounce, elastic and flash families share helpers. Out forms mirror the in forms
 * as 1 - f(1 - t), and in-out forms run the in curve at double speed and half height, then its
 * mirror, meeting at 0.5. The functions keep no state, so the result depends on the arguments
 * alone.
 */
#include "engine/Tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mirefold::Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each meeting the next at 1. Since n equals d squared, the
// first reaches 1 at t = 1 / d; the others are shifted to their lowest points at 0.75, 0.9375 and
// 0.984375. For t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 is about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
    // The ends are returned exactly, because the decaying sine need not be 0 at t = 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s;
    // s shifts the sine so that the curve arrives at 1. An amplitude below 1 could not reach it,
    // so it is raised to 1, where the shift is a quarter period. An amplitude of 2 gives
    // asin(0.5), a twelfth of the period, and 2 * sin(-30°) = -1, which the leading minus turns
    // into 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        s = period / 4.0f;
    } else {
        s = period / (2.0f * Pi) * std::asin(1.0f / amplitude);
    }
    float u = t - 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Pi) / period));
}

// One flash goes from 0 to 1 (odd passes) or back to 0 (even passes), shaped by `shape`.
template <typename Shape>
float Flashes(float t, int count, Shape shape) {
    count = std::max(count, 1);
    float step = t * static_cast<float>(count);
    // At t = 1 the step equals count, so the cap keeps the last pass with local = 1. The index
    // starts at 0, so even indices rise. With count 2 and t = 0.625, step is 1.25, pass 1 and
    // local 0.25, giving 0.75 for a linear shape.
    int pass = std::min(static_cast<int>(step), count - 1);
    float local = step - static_cast<float>(pass);
    float v = shape(local);
    return pass % 2 == 0 ? v : 1.0f - v;
}

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParameters& p) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // Sample values are 0.125 at t = 0.25 and 0.875 at t = 0.75; the cubic, quartic and
            // quintic forms follow the same pattern with a higher power.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to 0.
            // The other exponential forms pin their ends for the same reason.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack: {
            float s = p.overshoot;
            // Negative while t < s / (s + 1), about 0.63 with the default overshoot; at t = 0.5 it
            // is about -0.088.
            return (s + 1.0f) * t * t * t - s * t * t;
        }
        case Ease::OutBack: {
            float s = p.overshoot;
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            float s = p.overshoot * 1.525f;
            // Both halves give 0.5 at t = 0.5 whatever s is, so changing the overshoot opens no
            // gap.
            if (t < 0.5f) return (std::pow(2.0f * t, 2.0f) * ((s + 1.0f) * 2.0f * t - s)) / 2.0f;
            return (std::pow(2.0f * t - 2.0f, 2.0f) * ((s + 1.0f) * (t * 2.0f - 2.0f) + s) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            return InElastic(t, p.amplitude, p.period);
        case Ease::OutElastic:
            return 1.0f - InElastic(1.0f - t, p.amplitude, p.period);
        case Ease::InOutElastic:
            // The in-out form stretches the period by 1.5, as Penner's does.
            return t < 0.5f ? InElastic(2.0f * t, p.amplitude, p.period * 1.5f) / 2.0f
                            : 1.0f - InElastic(2.0f - 2.0f * t, p.amplitude, p.period * 1.5f) / 2.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
            return Flashes(t, p.flashes, [](float x) { return x; });
        case Ease::InFlash:
            return Flashes(t, p.flashes, [](float x) { return x * x; });
        case Ease::OutFlash:
            return Flashes(t, p.flashes, [](float x) { return 1.0f - (1.0f - x) * (1.0f - x); });
        case Ease::InOutFlash:
            return Flashes(t, p.flashes, [](float x) {
                return x < 0.5f ? 2.0f * x * x : 1.0f - (-2.0f * x + 2.0f) * (-2.0f * x + 2.0f) / 2.0f;
            });
    }
    // Reached only by a value outside the enumerators, which then behaves as linear.
    return t;
}

}  // namespace Mirefold::Engine
