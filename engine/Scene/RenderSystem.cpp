/*
 * Collects what the registered renderers draw into one list and passes it, with a camera, to a
 * backend or a given `Renderer`. At the render stage `RenderFrame` runs `BuildFrame`, which asks
 * each active renderer to submit, and then presents the list. `RenderTo` does the same on demand
 * without a backend. Renderers and cameras are held as plain pointers, so they must unregister
 * before they die.
 */
#include "engine/Scene/RenderSystem.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Render/RenderTarget.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/RendererComponent.h"

#include <algorithm>

namespace Mirefold::Engine {

RenderSystem::RenderSystem(Engine& engine) {
    engine.AddStageCallback(FrameStage::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() = default;  // the context removes its callbacks with itself

RenderSystem& RenderSystem::Get() {
    return Engine::Current().GetSystem<RenderSystem>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

int RenderSystem::GetScreenWidth() const {
    return _backend ? _backend->GetWidth() : _width;
}
int RenderSystem::GetScreenHeight() const {
    return _backend ? _backend->GetHeight() : _height;
}

const Font* RenderSystem::GetFont(int pixelSize, bool bold) {
    // Clamped before the key is made, so sizes 0 and 1 share one cached font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, bold);
    auto it = _fonts.find(key);
    if (it == _fonts.end()) it = _fonts.emplace(key, Font::OpenDefault(pixelSize, bold)).first;
    return it->second.get();
}

void RenderSystem::Register(RendererComponent& renderer) {
    _renderers.push_back(&renderer);
}

void RenderSystem::Unregister(RendererComponent& renderer) {
    // The slot is emptied, not erased, because a renderer may be destroyed while `BuildFrame`
    // walks the vector by index. With three renderers, erasing the second during the first one's
    // `Submit` would shift the third down and leave index 2 past the end. `BuildFrame` removes the
    // empty slots before its next walk.
    std::replace(_renderers.begin(), _renderers.end(), &renderer, static_cast<RendererComponent*>(nullptr));
}

void RenderSystem::Register(CameraComponent& camera) {
    _cameras.push_back(&camera);
}

void RenderSystem::Unregister(CameraComponent& camera) {
    std::erase(_cameras, &camera);
}

CameraComponent* RenderSystem::GetMainCamera() const {
    for (CameraComponent* camera : _cameras) {
        // Cameras are tried in registration order, so of two usable main cameras the one
        // registered first wins.
        if (camera->isMain && camera->IsActiveAndEnabled()) return camera;
    }
    return nullptr;
}

Camera RenderSystem::GetRenderCamera() const {
    if (const CameraComponent* main = GetMainCamera()) return main->GetCamera();
    // With no main camera the frame is still drawn, through default camera settings at the current
    // screen size.
    Camera camera;
    camera.pixelWidth = GetScreenWidth();
    camera.pixelHeight = GetScreenHeight();
    return camera;
}

const DrawList& RenderSystem::BuildFrame() {
    std::erase(_renderers, nullptr);
    _list.Clear();
    // By index: a renderer made while submitting is appended and draws from the next frame.
    const std::size_t count = _renderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        RendererComponent* renderer = _renderers[i];
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        try {
            renderer->Submit(_list, *this);
        } catch (const std::exception& failure) {
            // Unless the engine rethrows, one failing renderer is logged and the others still
            // draw.
            if (Engine::Current().IsRethrowingExceptions()) throw;
            Log::Error("Exception while drawing " + renderer->GetTypeName() + " on \"" + renderer->GetName() +
                       "\": " + failure.what());
        }
    }
    ++_builtFrames;
    _text.Trim();
    return _list;
}

void RenderSystem::RenderTo(Renderer& renderer) {
    BuildFrame();
    renderer.Draw(_list, GetRenderCamera());
}

void RenderSystem::RenderFrame() {
    if (!_backend || !_backend->WantsFrame()) return;
    // Judged before `BuildFrame`, so changes made by a renderer's `Submit` do not affect the
    // answer for this frame. A frame the backend does not want leaves the previous value.
    _lastFrameComplete = GetMainCamera() != nullptr && !Engine::Current().HasComponentsAwaitingStart();
    BuildFrame();
    _backend->Render(_list, GetRenderCamera());
}

}  // namespace Mirefold::Engine
