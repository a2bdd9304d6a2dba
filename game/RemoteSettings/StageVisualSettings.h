#pragma once

#include "engine/Core/Color.h"
#include "engine/Serialization/Fields.h"

#include <string>
#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// One stage backdrop: scenery, ground and light; "RemoteConfigSettings/StageVisuals/Stage{0}VisualSettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct StageVisualSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Template path of the background scenery placed under the background root; empty for none.
    std::string bgTemplate;
    /// Material path set on every ground renderer; empty for none.
    std::string groundMaterial;
    /// Camera clear colour and sky fog tint.
    ::Mirefold::Engine::Color fogColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Ambient light colour; channels may exceed 1.
    ::Mirefold::Engine::Color ambientColor{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = StageVisualSettings;
        return std::tuple{Field{"bgTemplate", &S::bgTemplate}, Field{"groundMaterial", &S::groundMaterial},
                          Field{"fogColor", &S::fogColor}, Field{"ambientColor", &S::ambientColor}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
