#pragma once

namespace Mirefold::Kavo2::App {

/// Registers every settings record type, under its stored "$type" name, with the resource cache of
/// the current engine context (the start-up does, `Boot::PrepareResources`). It lives with the
/// composition root because it names records of several floors (settings, stage generation,
/// sound). Calling it again does nothing.
void RegisterSettingsRecordTypes();

}  // namespace Mirefold::Kavo2::App
