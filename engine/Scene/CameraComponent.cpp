/*
 * Turns a scene object's transform and this component's lens fields into a plain `Camera` value.
 * The component registers with `RenderSystem` for its lifetime, which is how `GetMain` can find
 * it. `GetCamera` builds a new value on every call, so the projections in the header follow later
 * changes to the object, the fields or the screen size.
 */
#include "engine/Scene/CameraComponent.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Engine {

CameraComponent::CameraComponent() {
    if (Engine* engine = Engine::TryCurrent()) engine->GetSystem<RenderSystem>().Register(*this);
}

CameraComponent::~CameraComponent() {
    if (Engine* engine = Engine::TryCurrent()) {
        // `FindSystem` keeps a late destruction from making a new render system just to leave it.
        if (RenderSystem* system = engine->FindSystem<RenderSystem>()) system->Unregister(*this);
    }
}

CameraComponent* CameraComponent::GetMain() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<RenderSystem>().GetMainCamera() : nullptr;
}

int CameraComponent::GetPixelWidth() const {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<RenderSystem>().GetScreenWidth() : Camera{}.pixelWidth;
}

int CameraComponent::GetPixelHeight() const {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<RenderSystem>().GetScreenHeight() : Camera{}.pixelHeight;
}

Camera CameraComponent::GetCamera() const {
    Camera camera;
    // Without an object the position and rotation keep the defaults of `Camera`.
    if (GetSceneObject()) {
        camera.position = GetTransform().GetPosition();
        camera.rotation = GetTransform().GetRotation();
    }
    camera.fieldOfView = fieldOfView;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.clearColor = clearColor;
    camera.ambient = ambient;
    camera.pixelWidth = GetPixelWidth();
    camera.pixelHeight = GetPixelHeight();
    return camera;
}

}  // namespace Mirefold::Engine
