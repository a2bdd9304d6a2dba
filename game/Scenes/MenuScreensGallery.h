#pragma once

#include <filesystem>

namespace Mirefold::Kavo2::Scenes {

/// Pictures of the items, summon and talents screens in their states, at 1280 × 720 and at
/// 2340 × 1080 with their dumps (see `ShootInterface`): the items screen on a new save and with
/// items owned, the item sheet of a better item, after equipping it and after upgrading all, the
/// capes and a scrolled grid; the summon screen, its odds table, the rewards of a summon and the
/// advert's waiting time; the talents screen, its roulette and its landing. Driven by element
/// paths like a player's taps; the engine context is the gallery's. False when a picture was not
/// written.
bool WriteMenuScreensGallery(const std::filesystem::path& folder);

}  // namespace Mirefold::Kavo2::Scenes
