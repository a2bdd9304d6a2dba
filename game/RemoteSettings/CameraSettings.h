#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// How the run camera follows and zooms; held by the camera.
/// A settings asset: one in-memory record shared read-only by every reader.
struct CameraSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Smoothing time of the horizontal follow, seconds.
    float chaseSmoothTimeX = 0.0f;
    /// Smoothing time of the vertical follow, seconds.
    float chaseSmoothTimeY = 0.0f;
    /// Smoothing time of zoom changes (half of it when returning to `maxZoom`), seconds.
    float zoomSmoothTime = 0.0f;
    /// Zoom target during a zoom pulse.
    float minZoom = 0.0f;
    /// Normal zoom target.
    float maxZoom = 0.0f;
    /// Zoom target during a boss fight.
    float bossZoom = 0.0f;
    /// Carried in the record; nothing reads it.
    float portalStaggerZoom = 0.0f;
    /// Length of a zoom pulse, seconds.
    float zoomDuration = 0.0f;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = CameraSettings;
        return std::tuple{Field{"chaseSmoothTimeX", &S::chaseSmoothTimeX},
                          Field{"chaseSmoothTimeY", &S::chaseSmoothTimeY},
                          Field{"zoomSmoothTime", &S::zoomSmoothTime},
                          Field{"minZoom", &S::minZoom},
                          Field{"maxZoom", &S::maxZoom},
                          Field{"bossZoom", &S::bossZoom},
                          Field{"portalStaggerZoom", &S::portalStaggerZoom},
                          Field{"zoomDuration", &S::zoomDuration}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
