#pragma once

#include <filesystem>
#include <string>

namespace Mirefold::Kavo2::Scenes {

/// Writes pictures of the interface in the game's look, each at 1280 × 720 and at 2340 × 1080
/// ("<state>_<width>x<height>.png", with the interface dump of each as ".json"): the buttons in
/// every state with the advert buttons and the top bar ("showcase"), the toast, the settings panel
/// with its switches, the rewards popup with few and with many rewards, the reward, bundle and
/// item explanations, the item sheet, two popups stacked, and the screen transition half-way in
/// and out. Runs in the current engine context, which must hold the loading scene's services,
/// the street ("MainScene") and the showcase (`UIShowcaseScene`); it steps the frames itself.
/// False when a picture could not be written.
bool WriteUIGallery(const std::filesystem::path& folder);

/// Renders the interface as it is `frames` from now at both sizes into `folder` as
/// "<name>_<width>x<height>.png" and its dump as ".json"; false when a picture was not written.
bool ShootInterface(const std::filesystem::path& folder, const std::string& name, int frames = 45);

}  // namespace Mirefold::Kavo2::Scenes
