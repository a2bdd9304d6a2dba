#pragma once

#include "engine/Core/Random.h"
#include "engine/Render/ColorGradient.h"
#include "engine/Render/DrawList.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Mirefold::Engine {

/// What a particle effect emits and how its particles live. Times in seconds, distances in world
/// units, angles in degrees (0 = +x, counter-clockwise).
struct ParticleSettings {
    struct Burst {
        float time = 0;  // seconds after `Play`
        int count = 10;
    };

    float duration = 1.0f;
    bool looping = false;
    float rateOverTime = 0;  // particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 256;

    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 3.0f;
    float direction = 90.0f;  // centre of the emission cone
    float spread = 360.0f;    // full width of the cone
    float emitRadius = 0.0f;  // particles start anywhere in this disc around the emitter
    Vector2 gravity{0, 0};    // acceleration, world units per second²
    float drag = 0.0f;        // fraction of speed lost per second

    float sizeMin = 0.1f, sizeMax = 0.2f;  // world units
    FloatCurve sizeOverLife;
    Color startColor = Color::White();
    ColorGradient colorOverLife;                       // multiplies the start colour
    float rotationSpeedMin = 0, rotationSpeedMax = 0;  // degrees per second
    bool alignToVelocity = false;                      // stretch along the motion (sparks)

    Sprite sprite;  // none = a soft round dot
    BlendMode blend = BlendMode::Alpha;
};

/// A particle effect as a simulation: play, stop, a stopped notice once the last particle is gone,
/// stepped with an explicit delta and seeded, so the same seed and steps give the same particles.
class ParticleSystem {
public:
    explicit ParticleSystem(ParticleSettings settings, std::uint64_t seed = 1);

    /// Starts (or restarts) emitting from time 0; living particles stay.
    void Play();
    /// Stops emitting; with `clear` the particles vanish at once. The stopped notice follows
    /// once no particle is left (at once when cleared).
    void Stop(bool clear = false);
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count);

    /// Advances by `deltaSeconds` (negative is treated as 0).
    void Step(float deltaSeconds);
    /// Adds every particle as a quad.
    void Submit(DrawList& list, const DrawKey& key) const;

    /// Where new particles start (the emitter's world position). Living particles keep moving in
    /// the world.
    void SetPosition(Vector3 position) { _position = position; }
    Vector3 GetPosition() const { return _position; }
    /// Called once when the effect has stopped and its last particle died.
    void SetStoppedCallback(std::function<void()> callback) { _onStopped = std::move(callback); }

    bool IsEmitting() const { return _emitting; }
    /// Emitting or with particles left.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int GetParticleCount() const { return static_cast<int>(_particles.size()); }
    const ParticleSettings& GetSettings() const { return _settings; }

    struct Particle {
        Vector3 position;
        Vector2 velocity;
        float age = 0, lifetime = 1;
        float size = 0.1f;
        float rotation = 0, rotationSpeed = 0;
    };
    const std::vector<Particle>& GetParticles() const { return _particles; }

private:
    void Spawn();
    void CheckStopped();

    ParticleSettings _settings;
    RandomStream _random;
    std::vector<Particle> _particles;
    Vector3 _position;
    float _time = 0;
    float _emitDebt = 0;  // fractional particles owed by the rate
    std::size_t _nextBurst = 0;
    bool _emitting = false;
    bool _stopPending = false;  // a stopped notice is owed once the particles are gone
    std::function<void()> _onStopped;
};

}  // namespace Mirefold::Engine
