/*
 * Keeps a group's opacity within the range that drawing can multiply by.
 */
#include "engine/UI/OpacityGroup.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine::UI {

void OpacityGroup::SetAlpha(float alpha) {
    // NaN and both infinities become 0, so even positive infinity means invisible.
    _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}

}  // namespace Mirefold::Engine::UI
