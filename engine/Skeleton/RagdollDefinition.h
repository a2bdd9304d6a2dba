#pragma once

#include "engine/Skeleton/SkeletonData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// One body of a ragdoll: a capsule along bone `bone` from its origin, `length` long with round
/// ends of `radius` (world units), hinged at its origin to part `parent` within [`minAngle`,
/// `maxAngle`] degrees of the pose it was made in.
struct RagdollPart {
    std::string bone;
    /// Index of the bone in the skeleton the definition was read for.
    int boneIndex = -1;
    float length = 0.0f;
    float radius = 0.0f;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    /// The nearest listed ancestor of the bone (the part it hangs from), or -1 for the first one.
    int parent = -1;

    /// Whether the hinge is limited (an empty range leaves it free).
    bool HasLimits() const { return minAngle < maxAngle; }
};

/// The ragdoll list of a skeleton file (its "ragdoll" member; format in
/// content/Skeletons/README.md), checked against the skeleton's bones. Entries that cannot be used
/// (an unknown or repeated bone, a non-positive size) are logged and left out; the rest keep the
/// file's order, which is the order of the figure's bone list a ragdoll copies.
struct RagdollDefinition {
    std::vector<RagdollPart> parts;

    /// Index of the part on bone `boneIndex`, or -1.
    int FindPart(int boneIndex) const;

    /// Reads the list from the skeleton file at `path`; empty (logged) when it has none.
    static RagdollDefinition LoadFile(const std::string& path, const SkeletonData& skeleton);
    /// Reads it from JSON text; `name` names the file in messages.
    static RagdollDefinition LoadText(std::string_view text, const SkeletonData& skeleton,
                                      std::string_view name);
    /// Reads it from a parsed skeleton file; what is wrong is added to `errors`, each as `LoadText`
    /// would log it, instead of being logged.
    static RagdollDefinition Read(const nlohmann::json& json, const SkeletonData& skeleton,
                                  std::string_view name, std::vector<std::string>& errors);
};

}  // namespace Mirefold::Engine
