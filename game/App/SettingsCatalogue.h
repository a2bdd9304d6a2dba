#pragma once

namespace Mirefold::Kavo2::App {

/// Registers every settings record type with the resource cache under its stored "$type" name.
/// The resource cache calls it on first use; calling it again does nothing.
void RegisterSettingsRecordTypes();

}  // namespace Mirefold::Kavo2::App
