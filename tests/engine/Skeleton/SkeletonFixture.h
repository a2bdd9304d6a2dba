#pragma once

#include "engine/Skeleton/SkeletonLoader.h"

#include <memory>
#include <string>

namespace Mirefold::Engine::Testing {

/// The small test figure of tests/fixtures/Skeletons (six bones, four slots, three animations).
inline std::shared_ptr<SkeletonData> LoadFigure() {
    return SkeletonLoader::LoadFile(std::string(KAVO2_SOURCE_CONTENT_DIR) +
                                    "/../tests/fixtures/Skeletons/Figure.json");
}

}  // namespace Mirefold::Engine::Testing
