#pragma once

#include "engine/Art/SpriteFactory.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/ShaderGlobals.h"
#include "engine/Text/Font.h"
#include "engine/Text/TextCache.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Mirefold::Engine {

class RenderTarget;
class CameraComponent;
class Engine;
class RendererComponent;
class Renderer;

/// The context's drawing: the frame's draw list, the global shader vectors, the sprite factory,
/// the text cache and fonts, the cameras and the renderer components. Made with the context
/// (`Engine::GetSystem<RenderSystem>()`, or `RenderSystem::Get()`); at `FrameStage::Render` it
/// builds the frame and hands it to the attached backend, but only when the backend will draw it
/// (a window always, headless only for a screenshot), so a headless run pays nothing for drawing.
/// The screen size comes from the backend, or from `SetScreenSize` without one, so that cameras
/// and the interface project the same way headless.
class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The current context's render system (made on first use).
    static RenderSystem& Get();

    /// Draws through `backend` from now on (null: nothing is drawn). Borrowed: detach it, or
    /// destroy the engine, before the backend dies.
    void AttachBackend(RenderTarget* backend) { _backend = backend; }
    RenderTarget* GetBackend() const { return _backend; }

    /// The output size in pixels used without a backend (default 1280 × 720).
    void SetScreenSize(int width, int height);
    /// The output size in pixels: the backend's, or the one set.
    int GetScreenWidth() const;
    int GetScreenHeight() const;

    DrawList& GetDrawList() { return _list; }
    ShaderGlobals& GetGlobals() { return _globals; }
    SpriteFactory& GetSpriteFactory() { return _sprites; }
    TextCache& GetTextCache() { return _text; }
    /// The DejaVu face at `pixelSize`, opened once and kept; null (logged once) when it cannot open.
    const Font* GetFont(int pixelSize, bool bold = false);

    /// The first active and enabled camera marked main, in creation order; null when none is.
    CameraComponent* GetMainCamera() const;
    /// The main camera's view at the current screen size, or a default camera without one.
    Camera GetRenderCamera() const;

    /// Clears the draw list and has every active and enabled renderer submit into it, in creation
    /// order. The list stays valid until the next build.
    const DrawList& BuildFrame();
    /// Builds the frame and draws it with `renderer` (tools and tests).
    void RenderTo(Renderer& renderer);
    /// The stage callback: builds and hands the frame to the backend when it will draw one.
    void RenderFrame();
    /// How many frames were built so far.
    std::uint64_t GetBuiltFrameCount() const { return _builtFrames; }
    /// Whether the last frame handed to the backend was a whole picture: seen through a main
    /// camera, with every enabled component set up (`Start` run) before it was drawn. The frames
    /// of a scene still loading, or the one a scene's objects wake in, are not.
    bool WasLastFrameComplete() const { return _lastFrameComplete; }

private:
    friend class RendererComponent;
    friend class CameraComponent;
    void Register(RendererComponent& renderer);
    void Unregister(RendererComponent& renderer);
    void Register(CameraComponent& camera);
    void Unregister(CameraComponent& camera);

    RenderTarget* _backend = nullptr;
    int _width = 1280;
    int _height = 720;
    DrawList _list;
    ShaderGlobals _globals;
    SpriteFactory _sprites;
    TextCache _text;
    std::map<std::pair<int, bool>, std::unique_ptr<Font>> _fonts;  // null entries: failed to open
    /// In creation order; slots of deleted ones are null until the next build compacts them.
    std::vector<RendererComponent*> _renderers;
    std::vector<CameraComponent*> _cameras;
    std::uint64_t _builtFrames = 0;
    bool _lastFrameComplete = false;
};

}  // namespace Mirefold::Engine
