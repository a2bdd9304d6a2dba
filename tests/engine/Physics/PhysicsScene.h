#pragma once

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Engine::Testing {

/// A fresh engine with its physics world and helpers to place bodies and run time.
class PhysicsScene : public ::testing::Test {
protected:
    Engine engine{EngineSettings{.rethrowExceptions = true}};
    PhysicsWorld& world = PhysicsWorld::Get();

    /// A body on a new object at a world position (under `parent` when given).
    static Rigidbody2D& AddBody(const std::string& name, Vector2 position,
                                RigidbodyType2D type = RigidbodyType2D::Dynamic,
                                SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        object.GetTransform().SetPosition(Vector3(position));
        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetBodyType(type);
        return body;
    }

    /// A static box collider whose top edge is at `top`.
    static BoxCollider2D& AddFloor(float top, CollisionFilter2D filter = {}) {
        SceneObject& object = SceneObject::Create("Floor");
        object.GetTransform().SetPosition({0.0f, top - 0.5f, 0.0f});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize({100.0f, 1.0f});
        box.SetFilter(filter);
        return box;
    }

    /// Runs frames of `1 / framesPerSecond` seconds for `seconds` of real time.
    void Run(float seconds, int framesPerSecond = 60) {
        const int frames = static_cast<int>(seconds * static_cast<float>(framesPerSecond) + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / static_cast<float>(framesPerSecond));
    }
};

}  // namespace Mirefold::Engine::Testing
