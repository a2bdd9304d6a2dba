#pragma once

#include <string>

namespace Mirefold::Kavo2::Scenes {

/// A contact sheet of the figures' animations (`kavo2 --anim-sheet FILE`): one row per animation
/// of the rig in `contentDir`/Skeletons/Humanoid.json whose name starts with `onlyPrefix`, with
/// its name, length and events, and seven key poses with the weapon of its category in hand.
/// Written as a PNG to `path`; false (logged) when the rig or the file cannot be read or written,
/// or when no animation's name starts with `onlyPrefix` (nothing is written then).
bool WriteAnimationSheet(const std::string& path, const std::string& contentDir,
                         const std::string& onlyPrefix);

}  // namespace Mirefold::Kavo2::Scenes
