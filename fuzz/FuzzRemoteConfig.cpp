// The remote configuration: the bytes are remote_config.json. The service reads it and the
// overrides are applied to the shipped settings, which are then read as the records read them.

#include "App/Boot.h"
#include "FuzzSupport.h"
#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/Engine.h"
#include "engine/Services/LocalRemoteConfigService.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mirefold::Kavo2;
    Fuzz::Quiet();
    const std::filesystem::path file = Fuzz::ScratchFolder() / "remote_config.json";
    Fuzz::WriteFile(file, Fuzz::AsText(data, size));
    // A context of its own per input: the overrides of the last input are gone with it.
    Mirefold::Engine::Engine engine;
    App::Boot::PrepareResources(Fuzz::ShippedContent());
    Mirefold::Engine::LocalRemoteConfigService service(file);
    service.Start();
    const Meta::RemoteConfigManager manager(service);
    if (const auto stages = Meta::ResourceManager::Load<RemoteSettings::StageSettings>(
            "RemoteConfigSettings/StageSettings")) {
        if (const auto trial = stages->GetSubStageSettings(14, 0)) (void)trial->GetEnemySettings(1, 0);
    }
    if (const auto first =
            Meta::ResourceManager::LoadDirect<SubStageSettings>("RemoteConfigSettings/Stages/Stage_0_1")) {
        (void)first->GetEnemySettings(1, 3);
    }
    return 0;
}
