/*
 * Simulates an effect on the CPU and hands its particles to a draw list as sprites. `Play` rewinds
 * the clock, and each `Step` then moves and expires the living particles before adding new ones
 * from bursts and the rate, all through `Spawn`. `Stop` and `Step` both end in `CheckStopped`,
 * which gives one notice per `Play` at most. `Submit` only reads the state, so drawing never
 * changes the simulation.
 */
#include "engine/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {
namespace {

constexpr float ParticleRadiansPerDegree = 3.14159265358979f / 180.0f;

/// The default particle: a soft dot, made once for the process.
const Texture& DotTexture() {
    static const Texture dot = [] {
        Image image(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Measured from pixel centres, in radii. The 1.6 gain below keeps the dot solid
                // out to d = 0.375, as (1 - 0.375) × 1.6 = 1, then fades it to nothing at the rim.
                const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16.0f;
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                image.SetPixel(x, y, Color(1, 1, 1, std::min(1.0f, a * 1.6f)));
            }
        return Texture::FromImage(std::move(image));
    }();
    return dot;
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint64_t seed)
    : _settings(std::move(settings)), _random(seed) {
    // `Step` walks the bursts with a single index and halts at the first one not yet due, so they
    // must be in time order.
    std::sort(
        _settings.bursts.begin(), _settings.bursts.end(),
        [](const ParticleSettings::Burst& a, const ParticleSettings::Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Play() {
    _time = 0;
    _emitDebt = 0;
    _nextBurst = 0;
    _emitting = true;
    _stopPending = true;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
    CheckStopped();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // At the cap the particle is dropped before any random number is drawn. The order of the draws
    // below is part of what a seed reproduces.
    if (static_cast<int>(_particles.size()) >= _settings.maxParticles) return;
    const ParticleSettings& s = _settings;
    Particle p;
    const float angle = (s.direction + _random.Range(-0.5f, 0.5f) * s.spread) * ParticleRadiansPerDegree;
    const float speed = _random.Range(s.speedMin, s.speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.position = _position;
    if (s.emitRadius > 0) {
        const float a = _random.Range(0.0f, 6.2831853f);
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float r = s.emitRadius * std::sqrt(_random.Range(0.0f, 1.0f));
        p.position += Vector3(std::cos(a) * r, std::sin(a) * r, 0);
    }
    // The floor keeps the division by `lifetime` in `Submit` finite.
    p.lifetime = std::max(_random.Range(s.lifetimeMin, s.lifetimeMax), 1e-3f);
    p.size = _random.Range(s.sizeMin, s.sizeMax);
    p.rotation = _random.Range(0.0f, 360.0f);
    p.rotationSpeed = _random.Range(s.rotationSpeedMin, s.rotationSpeedMax);
    _particles.push_back(p);
}

void ParticleSystem::Step(float dt) {
    dt = std::max(dt, 0.0f);
    // Age and move the living first, so particles born this step start fresh.
    const float keep = std::max(0.0f, 1.0f - _settings.drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += _settings.gravity * dt;
        // With drag 2 and a step of 0.1 s, 0.8 of the velocity stays. `keep` stops at 0, so a long
        // step halts a particle instead of reversing it.
        p.velocity *= keep;
        p.position += Vector3(p.velocity * dt);
        p.rotation += p.rotationSpeed * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        const float from = _time;
        _time += dt;
        while (_nextBurst < _settings.bursts.size() && _settings.bursts[_nextBurst].time <= _time) {
            if (_settings.bursts[_nextBurst].time >= from || from == 0)
                Emit(_settings.bursts[_nextBurst].count);
            ++_nextBurst;
        }
        // Carries the fraction over: at 10 per second and steps of 0.25 s, 2.5 are owed, 2 emitted
        // and 0.5 kept, so the next step emits 3.
        _emitDebt += _settings.rateOverTime * dt;
        const int due = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(due);
        Emit(due);
        if (_time >= _settings.duration) {
            if (_settings.looping) {
                // Keeps the overshoot, so a 1 s loop reaching 1.25 s resumes at 0.25 s. The floor
                // avoids a remainder by zero.
                _time = std::fmod(_time, std::max(_settings.duration, 1e-3f));
                _nextBurst = 0;
            } else {
                _emitting = false;
            }
        }
    }
    CheckStopped();
}

void ParticleSystem::CheckStopped() {
    if (_emitting || !_particles.empty() || !_stopPending) return;
    // Cleared before the call, so a callback that calls `Play` again keeps the notice it has just
    // armed.
    _stopPending = false;
    if (_onStopped) _onStopped();
}

void ParticleSystem::Submit(DrawList& list, const DrawKey& key) const {
    if (_particles.empty()) return;
    const Sprite dot = _settings.sprite.IsValid() ? _settings.sprite : Sprite::FromTexture(DotTexture());
    DrawKey k = key;
    k.blend = _settings.blend;
    for (const Particle& p : _particles) {
        const float t = p.age / p.lifetime;
        const float size = p.size * _settings.sizeOverLife.Evaluate(t);
        SpriteStyle style;
        style.color = _settings.startColor * _settings.colorOverLife.Evaluate(t);
        style.size = {size, size};
        float rotation = p.rotation;
        if (_settings.alignToVelocity) {
            // Replaces the particle's own spin, in degrees as `rotation` is. At speed 4 the sprite
            // becomes 1.6 times as long and half as wide.
            rotation = std::atan2(p.velocity.y, p.velocity.x) / ParticleRadiansPerDegree;
            style.size = {size * (1.0f + 0.15f * p.velocity.Length()), size * 0.5f};
        }
        list.AddSprite(k, dot, Transform2D::TRS(p.position, rotation), style);
    }
}

}  // namespace Mirefold::Engine
