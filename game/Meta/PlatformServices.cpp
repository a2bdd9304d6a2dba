/*
 * Looks the launch's services up in the current engine context, so contexts do not share what one
 * of them filled in.
 */
#include "Meta/PlatformServices.h"

#include "engine/Core/Engine.h"
#include "engine/Services/AnalyticsService.h"
#include "engine/Services/OnlineServices.h"
#include "engine/Services/RemoteConfigService.h"

namespace Mirefold::Kavo2::Meta {

PlatformServices& PlatformServices::Get() {
    return Engine::Engine::Current().GetSystem<PlatformServices>();
}

}  // namespace Mirefold::Kavo2::Meta
