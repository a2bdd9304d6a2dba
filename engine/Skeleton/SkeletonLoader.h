#pragma once

#include "engine/Skeleton/SkeletonData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    /// Reads parsed JSON (a discarded value is not a skeleton). What is wrong is added to `errors`,
    /// each as `LoadText` would log it, instead of being logged.
    static std::shared_ptr<SkeletonData> Read(const nlohmann::json& json, std::string name,
                                              std::vector<std::string>& errors);
};

}  // namespace Mirefold::Engine
