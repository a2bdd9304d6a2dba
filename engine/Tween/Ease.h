#pragma once

namespace Mirefold::Engine {

/// Easing curves: the standard Penner families, each in/out/in-out, plus "flash" curves that
/// run to the end and back a number of times.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// Tuning of the curves that take one: overshoot of the back curves, amplitude and period of the
/// elastic curves, number of flashes of the flash curves (an odd count ends at 1, an even one at 0).
struct EaseParameters {
    float overshoot = 1.70158f;
    float amplitude = 1.0f;
    float period = 0.3f;
    int flashes = 1;
};

/// The eased value of `t` (progress in [0, 1], clamped). Back and elastic curves leave [0, 1] on
/// the way; every curve gives 0 at 0 and 1 at 1, except an even number of flashes, which ends at 0.
float EvaluateEase(Ease ease, float t, const EaseParameters& parameters = {});

}  // namespace Mirefold::Engine
