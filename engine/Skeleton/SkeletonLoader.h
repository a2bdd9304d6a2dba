#pragma once

#include "engine/Skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// Reads skeletons in the game's JSON format (content/Skeletons/README.md). Bad data is logged
/// as an error naming the skeleton and the faulty piece; a skeleton whose bones cannot be built
/// is not loaded (null), while a faulty timeline or key is skipped or read as linear.
class SkeletonLoader {
public:
    /// Reads the file at `path`; the skeleton is named after the file (without ".json").
    static std::shared_ptr<SkeletonData> LoadFile(const std::string& path);
    /// Reads JSON text; `name` names the skeleton in messages and in its data.
    static std::shared_ptr<SkeletonData> LoadText(std::string_view text, std::string name);
};

}  // namespace Mirefold::Engine
