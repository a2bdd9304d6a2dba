#pragma once

#include "Extensions/Singleton.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string_view>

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
/// fits the field of view to the screen's aspect, and keeps the street scrolling: `ground` slides
/// left at `Speed` and the background reads a camera position that runs ahead by as much.
///
/// The rig is scene data: `mainCam` is a child of `mainCamShaker`; the camera's local position is
/// driven here (x, y follow the hero, z is the zoom), its rotation by the tilt, the shaker's local
/// position by the shake. Runs in every game state, the menu's demonstration included; the follow
/// and zoom use scaled time, so the hero's slow motion slows them too.
class CameraManager final : public Extensions::Singleton<CameraManager> {
public:
    /// Scroll speed, world units per second of game time.
    static constexpr float Speed = 3.0f;
    static constexpr float AspectRatioMin = 1.3333334f;
    static constexpr float AspectRatioMax = 2.3333333f;
    /// Vertical field of view at the narrowest and at the widest aspect, degrees.
    static constexpr float FovMin = 78.0f;
    static constexpr float FovMax = 62.0f;
    /// Names of the global shader vectors the background reads.
    static constexpr std::string_view CameraStartPosition = "_CameraStartPosition";
    static constexpr std::string_view CameraPosition = "_CameraPosition";
    /// How far ahead of the hero the camera looks in a boss fight while no boss is there yet.
    static constexpr float BossLookAhead = 4.0f;
    /// The tilt: angle range (degrees), duration and delay ranges (seconds).
    static constexpr float HillAngle = 6.0f;
    static constexpr float HillMinDuration = 4.0f, HillMaxDuration = 9.0f;
    static constexpr float HillMinDelay = 2.0f, HillMaxDelay = 10.0f;
    /// The shake: seconds and world units.
    static constexpr float ShakeDuration = 0.5f;
    static constexpr float ShakeStrength = 0.2f;
    static constexpr int ShakeVibrato = 20;

    /// Scene data. The settings record is shared read-only.
    Engine::Transform* ground = nullptr;
    Engine::CameraComponent* mainCam = nullptr;
    Engine::Transform* mainCamShaker = nullptr;
    /// A second shake parent, for the environment's camera; nothing moves it now.
    Engine::Transform* environmentCamShaker = nullptr;
    std::shared_ptr<RemoteSettings::CameraSettings> settings;

    /// A short positional shake of `mainCamShaker`; a running one is completed first, so that a
    /// second shake starts from the rest position.
    void Shake();
    /// The vertical field of view for a screen of `width` × `height` pixels, degrees: 78 at 4:3
    /// and narrower, 62 at 7:3 and wider, linear in the aspect between.
    static float GetFieldOfView(float width, float height);

    /// World units the street has scrolled so far.
    float GetScrollDistance() const { return _xPos; }
    /// A strike zoom is running.
    bool IsZooming() const { return _zooming; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The follow (hero, or hero and boss) and the zoom, over `dt` seconds of game time.
    void Follow(float dt);
    /// "Gameplay_OnPlayWillHitEnemy": the hero is about to strike an enemy.
    void StartZoom(int side);
    /// One tilt to a random angle after a random delay; the next follows when it completes.
    void SimulateHills();
    /// Fits the field of view to the screen when its size changed.
    void FitFieldOfView();
    /// The hero, found through `GameManager` (it may come later than the camera).
    Player* FindPlayer();

    Engine::Handle<Player> _player;
    /// The camera's object, whose transform is moved.
    Engine::Handle<Engine::SceneObject> _mainCamTransform;
    Engine::Tween _camShakeTween;
    Engine::Tween _environmentShakeTween;
    /// Camera height above the hero, taken when the hero is first seen.
    float _yOffset = 0.0f;
    bool _hasYOffset = false;
    /// The camera's local position: x and y follow the hero, z is the zoom.
    Engine::Vector3 _pos{};
    float _chaseVelocityX = 0.0f;
    float _chaseVelocityY = 0.0f;
    float _zoomVelocity = 0.0f;
    bool _zooming = false;
    /// Game time at which the strike zoom began, seconds.
    double _zoomStartTime = 0.0;
    Engine::Tween _hillTween;
    float _xPos = 0.0f;
    int _fittedWidth = 0;
    int _fittedHeight = 0;
};

}  // namespace Mirefold::Kavo2::Gameplay
