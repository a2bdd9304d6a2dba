#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
}

namespace Mirefold::Kavo2::Scenes {

/// A development scene: the main menu over the street's demonstration, driven as the application's
/// states will drive it (the menu fades in; play and trial start a run on the saved stage, whose
/// end fades the menu in again), on the save as it is, even before the first lesson is done.
/// Scripts drive it by element paths ("MainMenu/Menu/Scene/Play", "PopupCanvas/TopBar/Gold").
inline constexpr std::string_view MenuPreviewSceneName = "MenuPreview";

/// Fills a fresh "MenuPreview" scene (the loading scene's services must be up).
void BuildMenuPreviewScene(Engine::Scene& scene);

}  // namespace Mirefold::Kavo2::Scenes
