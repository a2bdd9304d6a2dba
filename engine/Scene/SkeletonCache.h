#pragma once

#include "engine/Skeleton/RagdollDefinition.h"
#include "engine/Skeleton/SkeletonData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace Mirefold::Engine {

/// The context's loaded skeletons: "<directory>/Skeletons/<name>.json" read once and shared by
/// every figure built from it. A skeleton that cannot be read is logged once and answers null.
///
/// Files are parsed once per process: what a file gives (its skeleton, its ragdoll list and what
/// is wrong with them) is immutable and kept with the file's exact bytes, so another context
/// loading a file with the same bytes shares it instead of parsing it again (the test suite
/// builds a game per test). Each context still logs a file's faults on its own first load.
class SkeletonCache {
public:
    SkeletonCache();

    /// The current context's cache (made on first use).
    static SkeletonCache& Get();

    /// The shared data of skeleton `name`, or null.
    std::shared_ptr<const SkeletonData> Load(std::string_view name);
    /// The ragdoll list of skeleton `name` (read from the same file), or null when the skeleton
    /// cannot be loaded. A file without a list gives an empty definition (logged once).
    std::shared_ptr<const RagdollDefinition> LoadRagdoll(std::string_view name);
    /// Makes `data` the skeleton `name` (tests and tools that build skeletons in code).
    void Add(std::string name, std::shared_ptr<const SkeletonData> data);

    /// Reads every skeleton file of `directory` on a thread of its own (the thread returned), so
    /// that a context's first `Load` of one finds it parsed. Nothing is logged there: each context
    /// logs a file's faults on its first load.
    static std::jthread Preload(std::string directory);

    /// The content folder the skeletons are read from (default: the source tree's). Skeletons
    /// already loaded stay.
    void SetContentDirectory(std::string directory);
    const std::string& GetContentDirectory() const { return _directory; }

    /// What one skeleton file gave when it was read; immutable.
    struct File;

private:
    std::string GetPath(std::string_view name) const;

    std::string _directory;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> _loaded;  // null: failed
    std::map<std::string, std::shared_ptr<const File>, std::less<>> _files;           // by name, as loaded
    std::map<std::string, std::shared_ptr<const RagdollDefinition>, std::less<>> _ragdolls;
};

}  // namespace Mirefold::Engine
