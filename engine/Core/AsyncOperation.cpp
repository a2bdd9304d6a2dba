/*
 * Ends an operation at most once and sets its final state before any callback can look at it.
 */
#include "engine/Core/AsyncOperation.h"

namespace Mirefold::Engine {

void AsyncOperation::AddCompletedCallback(std::function<void(AsyncOperation&)> callback) {
    if (_isDone) {
        callback(*this);
        return;
    }
    _completedCallbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete(bool failed) {
    if (_isDone) return;
    _isDone = true;
    _hasFailed = failed;
    _progress = 1.0f;
    // Moved to a local list, so the callbacks and what they capture are released on return.
    std::vector<std::function<void(AsyncOperation&)>> callbacks = std::move(_completedCallbacks);
    _completedCallbacks.clear();
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace Mirefold::Engine
