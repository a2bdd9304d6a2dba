#pragma once

#include "engine/Core/Component.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Mirefold::Kavo2::Meta {
class LoadingManager;
}

namespace Mirefold::Kavo2::Scenes {

/// Makes ahead what the menu's feature screens would otherwise make on their first open: the
/// interface's shapes (painted when first asked for), the popups' opening sound, and, where frames
/// are drawn, the item icons, the reward backgrounds and the stat icons (painted when first drawn).
/// It works in slices of `SliceSeconds` a frame once the loading screen's main scene is loaded,
/// while the screen fades out (a fixed time that does not wait for it); what it has not reached
/// when the loading scene goes is made on demand as before.
class MenuScreenWarmUp final : public Engine::Component {
public:
    using Step = std::function<void()>;

    /// Scene data: it starts once this loading screen's main scene is loaded.
    Meta::LoadingManager* loadingManager = nullptr;

    static constexpr double SliceSeconds = 0.004;

    /// The work in the order the screens need it: shapes, sound, then the equipped items' pictures
    /// (the hero previews wear them), the icons of the weapons (the items screen opens on them),
    /// hats, accessories and capes, the rewards' and stats' pictures. `paintPictures`: also paint the
    /// pictures a renderer would paint on first draw.
    static std::vector<Step> MakeSteps(bool paintPictures);
    /// Runs `steps` from `next` until `seconds` are spent (at least one step); true when all are done.
    static bool RunSlice(const std::vector<Step>& steps, std::size_t& next, double seconds);

    bool IsDone() const { return _made && _next >= _steps.size(); }
    std::size_t GetStepsDone() const { return _next; }

    void Update() override;

private:
    std::vector<Step> _steps;
    std::size_t _next = 0;
    bool _made = false;
};

}  // namespace Mirefold::Kavo2::Scenes
