#pragma once

#include "Extensions/Singleton.h"

namespace Mirefold::Kavo2::Meta {

/// Sets the process-wide options once, as the loading scene wakes: only errors reach the log
/// (unless the launch asked for a fuller one), a screen wider than 1920 renders 1920 wide at its
/// own shape, the target frame rate follows the display (at least 60), 2D physics steps in the
/// fixed step, and the analytics platform starts. It does not react to pause, focus or quit.
class ApplicationManager final : public Extensions::Singleton<ApplicationManager> {
public:
    static constexpr int MaxWidth = 1920;
    static constexpr int MinFrameRate = 60;

    /// The resolution for a `width` × `height` screen: 1920 × 1920 ÷ (width ÷ height), the ratio
    /// and the quotient in single precision, the height rounded half to even; `width` and `height`
    /// unchanged when the screen is 1920 wide or narrower.
    struct Resolution {
        int width = 0;
        int height = 0;
        bool changed = false;
    };
    static Resolution GetResolution(int width, int height);
    /// The display's refresh rate (numerator ÷ denominator) truncated, but at least 60.
    static int GetTargetFrameRate(unsigned numerator, unsigned denominator);

protected:
    void Initialize() override;
};

}  // namespace Mirefold::Kavo2::Meta
