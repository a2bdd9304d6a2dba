#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Mirefold::Engine {

class Scene;

/// The progress of a scene load or unload, advanced by the frame loop at the end of each frame.
/// A load builds its scene at the first frame end (progress 0.9, objects asleep), then waits for
/// `allowSceneActivation` and activates the scene at a later frame end (progress 1, done).
/// Shared between the engine and its requester; awaitable in a `Coroutine`.
class AsyncOperation {
public:
    enum class Kind { Load, Unload };

    /// While false, a built scene stays asleep at progress 0.9. Ignored by unloads.
    bool allowSceneActivation = true;

    /// 0 when requested, 0.9 once a load's scene is built, 1 when done.
    float GetProgress() const { return _progress; }
    bool IsDone() const { return _isDone; }
    /// True when the request could not be carried out (unknown scene); it is then done at once.
    bool HasFailed() const { return _hasFailed; }
    Kind GetKind() const { return _kind; }
    const std::string& GetSceneName() const { return _sceneName; }
    /// The scene being loaded once built (valid until it unloads), or null.
    Scene* GetScene() const { return _scene; }
    /// Runs `callback` when done (at once if already done).
    void AddCompletedCallback(std::function<void(AsyncOperation&)> callback);

    AsyncOperation(Kind kind, std::string sceneName) : _kind(kind), _sceneName(std::move(sceneName)) {}

private:
    friend class Engine;
    friend class SceneManager;
    void Complete(bool failed);

    Kind _kind;
    std::string _sceneName;
    Scene* _scene = nullptr;
    float _progress = 0.0f;
    bool _isDone = false;
    bool _hasFailed = false;
    std::vector<std::function<void(AsyncOperation&)>> _completedCallbacks;
};

}  // namespace Mirefold::Engine
