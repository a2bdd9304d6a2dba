/*
 * Defines one free function whose empty body makes calling it a no-op.
 */
#include "RemoteSettings/SettingsCatalogue.h"

#include "Meta/ResourceManager.h"
#include "RemoteSettings/RecordJson.h"

namespace Mirefold::Kavo2::RemoteSettings {

void RegisterSettingsRecordTypes() {}

}  // namespace Mirefold::Kavo2::RemoteSettings
