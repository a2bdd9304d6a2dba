#pragma once

#include "engine/Core/Vector.h"

#include <limits>

namespace Mirefold::Engine {

/// Critically damped smoothing towards `target`: reaches it in about `smoothTime` seconds without
/// overshooting. `velocity` is carried between calls by the caller (start it at 0); `maxSpeed`
/// limits the speed in units per second; `deltaTime` is this step's seconds (a step of 0 or less
/// returns `current` and leaves the velocity alone).
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 1.0f / 60.0f);

/// The same per vector, with the speed limit on the vector's length.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 1.0f / 60.0f);

}  // namespace Mirefold::Engine
