/*
 * Simulates an asynchronous sign-in by finishing each Initialize from a coroutine one frame later.
 */
#include "engine/Services/OnlineServices.h"

#include "engine/Core/Coroutine.h"
#include "engine/Core/Engine.h"

#include <memory>
#include <utility>

namespace Mirefold::Engine {

namespace {

// Takes the function by value so that the coroutine owns it across the suspension.
Coroutine CompleteNextFrame(std::function<void()> complete) {
    co_await NextFrame{};
    complete();
}

}  // namespace

LocalOnlineServices::LocalOnlineServices(Engine& engine) : _engine(engine) {}

LocalOnlineServices::~LocalOnlineServices() {
    *_alive = false;
}

void LocalOnlineServices::Initialize(const InitializationOptions& options, Completion completion) {
    _environment = options.environmentName;
    ++_initializeCount;
    std::weak_ptr<bool> alive = _alive;
    _engine.StartCoroutine(CompleteNextFrame([this, alive, completion = std::move(completion)] {
        // The weak pointer does not keep the service alive, so a completion outliving it returns
        // before touching any member.
        const auto living = alive.lock();
        if (!living || !*living) return;
        // The failure text is read at delivery, so setting it after Initialize still counts.
        _initialized = failure.empty();
        if (completion) completion(failure);
    }));
}

}  // namespace Mirefold::Engine
