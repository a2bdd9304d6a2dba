#pragma once

#include "engine/Physics/Collider2D.h"

#include <cstdint>

namespace Mirefold::Kavo2::Scenes {

/// Collision categories of the game's bodies. The street collides with everything; the pieces of
/// ragdolls touch only the street (never each other, nor other ragdolls); capes touch nothing
/// (their joints and forces shape them).
struct CollisionLayers {
    static constexpr std::uint16_t Street = 0x0001;
    static constexpr std::uint16_t Ragdoll = 0x0002;
    static constexpr std::uint16_t Cape = 0x0004;

    static Engine::CollisionFilter2D StreetFilter() { return {Street, 0xFFFF, 0}; }
    /// A shared negative group keeps every ragdoll piece from touching any other.
    static Engine::CollisionFilter2D RagdollFilter() { return {Ragdoll, Street, -1}; }
    static Engine::CollisionFilter2D CapeFilter() { return {Cape, 0, 0}; }
};

}  // namespace Mirefold::Kavo2::Scenes
