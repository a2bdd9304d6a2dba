/*
 * Moves a value towards a target like a critically damped spring, one time step per call. Both
 * versions keep no state between calls except the caller's velocity, which each call reads and
 * rewrites. They cap the distance, apply the decayed spring step, and stop at the target if the
 * step would pass it.
 */
#include "engine/Tween/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {
namespace {

// The spring's decay over one step, by the usual polynomial fit of exp(-omega * dt).
float Decay(float omega, float deltaTime) {
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = Decay(omega, deltaTime);
    float originalTarget = target;
    // The speed limit works as a cap on the distance the spring sees: a maxSpeed of 10 and a
    // smoothTime of 0.5 cap it at 5.
    float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = Decay(omega, deltaTime);
    Vector3 originalTarget = target;
    Vector3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float length = change.Length();
    if (length > maxChange && length > 0.0f) change = change * (maxChange / length);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target, seen from current; landing
    // on the target then leaves a velocity of zero.
    if (Vector3::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

}  // namespace Mirefold::Engine
