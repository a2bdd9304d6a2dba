#pragma once

#include <string>

/// Writes pictures of the interface toolkit's elements (buttons, switches, tabs, bars, radial
/// timers, badges, styled numbers, wrapped and shrunk text, a clipped scrolling list, a grid, a
/// faded and a popping panel, the focus ring) at 1280 × 720 and 2340 × 1080 into `folder`, as
/// ui_1280x720.png and ui_2340x1080.png, and the interface dump of each beside it. False when a
/// picture could not be written.
bool WriteUiGallery(const std::string& folder);
