/*
 * Builds a ragdoll's list of parts from the "ragdoll" array of a skeleton's JSON and ties each
 * part to a bone of the given skeleton. LoadFile fetches the text and LoadText parses it, and both
 * end in Read, which checks the entries and then links the parts to each other. Read collects its
 * messages in a list, and LoadText sends them to the log.
 */
#include "engine/Skeleton/RagdollDefinition.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <fstream>
#include <sstream>

namespace Mirefold::Engine {
namespace {

// A missing key and a value of another type both give the fallback. For length and radius that is
// 0, which Read then turns down.
float ReadNumber(const nlohmann::json& entry, const char* key, float fallback) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

// Gives a place in `parts`, not a bone index, or -1. Read relies on it both to spot duplicates and
// to find parents.
int RagdollDefinition::FindPart(int boneIndex) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].boneIndex == boneIndex) return static_cast<int>(i);
    return -1;
}

// A file that cannot be opened gives a definition without parts. The path doubles as the name used
// in messages.
RagdollDefinition RagdollDefinition::LoadFile(const std::string& path, const SkeletonData& skeleton) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot read the ragdoll list of " + path);
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), skeleton, path);
}

RagdollDefinition RagdollDefinition::LoadText(std::string_view text, const SkeletonData& skeleton,
                                              std::string_view name) {
    std::vector<std::string> errors;
    nlohmann::json json(nlohmann::json::value_t::discarded);  // stays discarded when the text is refused
    std::string refused;
    Serialization::TryParseJson(text, json, refused);
    RagdollDefinition definition = Read(json, skeleton, name, errors);
    for (const std::string& error : errors) Log::Error(error);
    return definition;
}

RagdollDefinition RagdollDefinition::Read(const nlohmann::json& json, const SkeletonData& skeleton,
                                          std::string_view name, std::vector<std::string>& errors) {
    RagdollDefinition definition;
    const std::string where(name);
    if (json.is_discarded() || !json.is_object()) {
        errors.push_back("The skeleton file " + where + " is not a JSON object");
        return definition;
    }
    const auto list = json.find("ragdoll");
    if (list == json.end() || !list->is_array()) {
        errors.push_back("The skeleton file " + where + " has no ragdoll list");
        return definition;
    }
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            errors.push_back("A ragdoll entry of " + where + " is not an object");
            continue;
        }
        RagdollPart part;
        part.bone = entry.value("bone", "");
        part.boneIndex = skeleton.FindBone(part.bone);
        if (part.boneIndex < 0) {
            errors.push_back("Ragdoll bone '" + part.bone + "' of " + where + " is not in the skeleton");
            continue;
        }
        // The first accepted entry for a bone stays and later ones are dropped.
        if (definition.FindPart(part.boneIndex) >= 0) {
            errors.push_back("Ragdoll bone '" + part.bone + "' of " + where + " is listed twice");
            continue;
        }
        part.length = ReadNumber(entry, "length", 0.0f);
        part.radius = ReadNumber(entry, "radius", 0.0f);
        // Negated comparisons, so that NaN is turned down along with zero and negative sizes.
        if (!(part.length > 0.0f) || !(part.radius > 0.0f)) {
            errors.push_back("Ragdoll bone '" + part.bone + "' of " + where +
                             " needs a positive length and radius");
            continue;
        }
        // Limits are optional, and bad ones cost the part nothing but the limits: it is still
        // added, with its default angles. A reversed pair such as [40, -10] is swapped to -10 and
        // 40.
        if (const auto limits = entry.find("limits"); limits != entry.end()) {
            if (limits->is_array() && limits->size() == 2 && (*limits)[0].is_number() &&
                (*limits)[1].is_number()) {
                part.minAngle = (*limits)[0].get<float>();
                part.maxAngle = (*limits)[1].get<float>();
                if (part.minAngle > part.maxAngle) std::swap(part.minAngle, part.maxAngle);
            } else {
                errors.push_back("Ragdoll bone '" + part.bone + "' of " + where +
                                 " has limits that are not [min, max]");
            }
        }
        definition.parts.push_back(part);
    }
    // Parents after every part is known, so that the list's order is free.
    for (RagdollPart& part : definition.parts) {
        // Climbs the skeleton to the nearest listed ancestor. If a hand and an upper arm are
        // listed but the forearm between them is not, the hand hangs from the upper arm.
        for (int b = skeleton.bones[static_cast<std::size_t>(part.boneIndex)].parent;
             b >= 0 && part.parent < 0; b = skeleton.bones[static_cast<std::size_t>(b)].parent)
            part.parent = definition.FindPart(b);
    }
    // Starts at 1 because the first part may be the root of the body. A later part without a
    // parent is reported but kept.
    for (std::size_t i = 1; i < definition.parts.size(); ++i)
        if (definition.parts[i].parent < 0)
            errors.push_back("Ragdoll bone '" + definition.parts[i].bone + "' of " + where +
                             " hangs from no listed bone: its body falls on its own");
    return definition;
}

}  // namespace Mirefold::Engine
