#pragma once

#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Label;
}
namespace Mirefold::Kavo2::Meta {
class DailyAttempt;
}

namespace Mirefold::Kavo2::UI {

/// Layouts may leave any label or element out; these write to the ones that are there.
void SetText(Engine::UI::Label* label, const std::string& text);
void Show(Engine::SceneObject* element, bool shown);

/// The elements of a free advert offer limited by a daily attempt counter (the summon categories
/// and the talents screen): today's attempts, and the advert button or the wait in its place.
struct AdAttemptElements {
    Engine::UI::Label* attemptText = nullptr;
    Engine::UI::Label* remainingTimeTmp = nullptr;
    Engine::SceneObject* buttonGo = nullptr;
    Engine::SceneObject* remainingTimeGo = nullptr;

    /// Attempts as "UI/xDividedY" (used / allowed), the button while `attempt` is ready, the
    /// time to wait otherwise. Without an attempt nothing is ready.
    void Show(const Meta::DailyAttempt* attempt) const;
    /// The wait's label, refreshed every frame while the attempt is not ready.
    void ShowRemainingTime(const Meta::DailyAttempt& attempt) const;
};

}  // namespace Mirefold::Kavo2::UI
