#pragma once

#include <memory>

#include "Extensions/Singleton.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Tween.h"

namespace Mirefold::Engine {
class CameraComponent;
class Transform;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::RemoteSettings {
struct CameraSettings;
}

namespace Mirefold::Kavo2::Gameplay {

class Player;

/// Moves the gameplay camera: follows the hero (framing hero and boss in a boss fight), pulls in
/// for a moment at every strike on an enemy, tilts slowly to suggest hills, shakes on impacts,
/// fits the field of view to the screen's aspect, and keeps the street scrolling.
class CameraManager final : public Extensions::Singleton<CameraManager> {
public:
    static constexpr float Speed = 3.0f;
    static constexpr float AspectRatioMin = 1.3333334f;
    static constexpr float AspectRatioMax = 2.3333333f;
    static constexpr float FovMin = 78.0f;
    static constexpr float FovMax = 62.0f;

    /// Scene data.
    Engine::Transform* ground = nullptr;
    Engine::CameraComponent* mainCam = nullptr;
    Engine::Transform* mainCamShaker = nullptr;
    Engine::Transform* environmentCamShaker = nullptr;
    std::shared_ptr<RemoteSettings::CameraSettings> settings;

    /// A short positional shake of `mainCamShaker`; a running one is completed first.
    void Shake();
    /// The vertical field of view for a screen of `width` × `height` pixels, degrees.
    static float GetFieldOfView(float width, float height);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void StartZoom(int side);
    void SimulateHills();

    Player* _player = nullptr;
    Engine::Transform* _mainCamTransform = nullptr;
    Engine::Tween _camShakeTween;
    Engine::Tween _environmentShakeTween;
    float _yOffset = 0.0f;
    Engine::Vector3 _pos{};
    float _chaseVelocityX = 0.0f;
    float _chaseVelocityY = 0.0f;
    float _zoomVelocity = 0.0f;
    bool _zooming = false;
    double _zoomStartTime = 0.0;
    Engine::Tween _hillTween;
    float _xPos = 0.0f;
};

}  // namespace Mirefold::Kavo2::Gameplay
