#include "engine/Scene/SkeletonCache.h"

#include "engine/Core/Engine.h"
#include "engine/Skeleton/SkeletonLoader.h"

namespace Mirefold::Engine {

SkeletonCache::SkeletonCache() : _directory(KAVO2_SOURCE_CONTENT_DIR) {}

SkeletonCache& SkeletonCache::Get() {
    return Engine::Current().GetSystem<SkeletonCache>();
}

std::shared_ptr<const SkeletonData> SkeletonCache::Load(std::string_view name) {
    if (const auto it = _loaded.find(name); it != _loaded.end()) return it->second;
    // The loader logs what is wrong with the file; a null entry keeps it from logging every frame.
    std::shared_ptr<const SkeletonData> data =
        SkeletonLoader::LoadFile(_directory + "/Skeletons/" + std::string(name) + ".json");
    _loaded.emplace(std::string(name), data);
    return data;
}

std::shared_ptr<const RagdollDefinition> SkeletonCache::LoadRagdoll(std::string_view name) {
    if (const auto it = _ragdolls.find(name); it != _ragdolls.end()) return it->second;
    const std::shared_ptr<const SkeletonData> data = Load(name);
    if (!data) return nullptr;
    auto ragdoll = std::make_shared<const RagdollDefinition>(
        RagdollDefinition::LoadFile(_directory + "/Skeletons/" + std::string(name) + ".json", *data));
    _ragdolls.emplace(std::string(name), ragdoll);
    return ragdoll;
}

void SkeletonCache::Add(std::string name, std::shared_ptr<const SkeletonData> data) {
    _ragdolls.erase(name);
    _loaded[std::move(name)] = std::move(data);
}

void SkeletonCache::SetContentDirectory(std::string directory) {
    _directory = std::move(directory);
    std::erase_if(_loaded, [](const auto& entry) { return entry.second == nullptr; });
    std::erase_if(_ragdolls, [this](const auto& entry) { return !_loaded.contains(entry.first); });
}

}  // namespace Mirefold::Engine
