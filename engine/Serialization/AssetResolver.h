#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Mirefold::Engine::Serialization {

/// Finds the assets a record references by path while it is read, and names them when it is
/// written. Implemented by the game's resource cache; records never reach it themselves.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    /// The in-memory asset of `type` at `path`, shared with every other reader; null when there is
    /// none. Throws std::runtime_error with the reason when the asset exists but cannot be used.
    virtual std::shared_ptr<void> ResolveAsset(std::type_index type, const std::string& path) = 0;
    /// The resource path `asset` was loaded from; empty when it was not loaded by path.
    virtual std::string GetAssetPath(const void* asset) const = 0;
};

/// What a reader needs besides the data: how to resolve references, and where to report members
/// that no field declares (ignored when null).
struct ReadContext {
    AssetResolver* resolver = nullptr;
    std::vector<std::string>* unknownMembers = nullptr;
};

/// What a writer needs: how to name referenced assets (written as null when it is null).
struct WriteContext {
    const AssetResolver* resolver = nullptr;
};

}  // namespace Mirefold::Engine::Serialization
