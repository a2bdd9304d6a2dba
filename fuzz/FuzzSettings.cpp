// The content loader: the bytes are one settings file of the content folder, read with its
// references resolved against the shipped settings; a sub-stage or a stage generator that loads
// is then asked for its enemies and sub-stages.

#include "App/Boot.h"
#include "FuzzSupport.h"
#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace {

using Mirefold::Kavo2::Meta::ResourceManager;
namespace Fuzz = Mirefold::Kavo2::Fuzz;

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = [] {
        Fuzz::Quiet();
        const auto path = Fuzz::ScratchFolder() / "content";
        std::filesystem::create_directories(path);
        std::filesystem::create_directory_symlink(Fuzz::ShippedContent() / "RemoteConfigSettings",
                                                  path / "RemoteConfigSettings");
        return path;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = ContentRoot();
    Fuzz::WriteFile(root / "Fuzz" / "Input.json", Fuzz::AsText(data, size));
    // A context of its own per input: nothing the last input loaded is cached.
    Mirefold::Engine::Engine engine;
    Mirefold::Kavo2::App::Boot::PrepareResources(root);
    const std::string type = ResourceManager::GetTypeNameAt("Fuzz/Input");
    if (type == "SubStageSettings") {
        const auto stage = ResourceManager::LoadDirect<SubStageSettings>("Fuzz/Input");
        for (int count = 0; count < 4; ++count) (void)stage->GetEnemySettings(count % 2 ? 1 : -1, count * 40);
        for (const float t : {-1.0f, 0.0f, 0.5f, 1.0f, 7.0f}) (void)stage->speedCurve.Evaluate(t);
        (void)stage->GetCopy();
    } else if (type == "StageSettings") {
        const auto stages =
            ResourceManager::LoadDirect<Mirefold::Kavo2::RemoteSettings::StageSettings>("Fuzz/Input");
        for (const int subStage : {0, 1, 7}) {
            if (const auto generated = stages->GetSubStageSettings(3, subStage)) {
                (void)generated->GetEnemySettings(1, 0);
                (void)generated->GetEnemySettings(-1, 25);
            }
        }
    }
    return 0;
}
