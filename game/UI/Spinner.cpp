/*
 * Keeps a relative, endlessly repeating turn running on its object from enable to disable.
 */
#include "UI/Spinner.h"

#include "engine/Scene/TweenTransform.h"

namespace Mirefold::Kavo2::UI {

void Spinner::OnEnable() {
    _spin.Kill();
    if (degreesPerSecond == 0) return;
    // Steps of 20° a turn, each adding to the last.
    const float step = degreesPerSecond > 0 ? 20.0f : -20.0f;
    // Step and speed share a sign, so the duration is positive: -20 / -200 gives 0.1 s.
    _spin = Engine::TweenTransform::RotateLocalTo(GetTransform(), step, step / degreesPerSecond)
                .SetRelative()
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1, Engine::LoopType::Incremental)
                .SetUpdate(true);
}

void Spinner::OnDisable() {
    _spin.Kill();
}

}  // namespace Mirefold::Kavo2::UI
