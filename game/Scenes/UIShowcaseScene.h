#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
}

namespace Mirefold::Kavo2::Scenes {

/// A development scene of the interface in the game's look, over the street's demonstration:
/// every kind of button in each of its states, the currencies, and buttons that open every popup
/// kind (the rewards with few and many rewards, the reward and bundle explanations, the item sheet
/// in both forms, the settings panel), show a toast and play the screen transition. The gallery
/// pictures it, and scripts drive it by element paths ("ShowcaseCanvas/Popups/Grid/Rewards").
inline constexpr std::string_view UIShowcaseSceneName = "UIShowcase";

/// Fills a fresh "UIShowcase" scene (the loading scene's services must be up).
void BuildUIShowcaseScene(Engine::Scene& scene);

}  // namespace Mirefold::Kavo2::Scenes
