/*
 * Moves a component between waking, enabled and disabled, and passes its coroutine calls to the
 * engine. RefreshActivation wakes it first and then calls RefreshEnabled, which compares the state
 * it should have with the one last announced and runs a hook when they differ. SetEnabled goes
 * straight to RefreshEnabled, so before waking it only records the flag.
 */
#include "engine/Core/Component.h"

#include "engine/Core/Coroutine.h"
#include "engine/Core/CoroutineScheduler.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>
#include <typeinfo>

namespace Mirefold::Engine {

Component::~Component() {
    if (!_owner) return;
    if (Engine* engine = Engine::TryCurrent()) engine->UnregisterComponent(*this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_owner) RefreshEnabled();
}

bool Component::IsActiveAndEnabled() const {
    // Already true inside OnEnable and already false inside OnDisable, since the flag changes
    // before either hook runs.
    return _enableNotified;
}

Transform& Component::GetTransform() const {
    if (!_owner) throw std::logic_error("GetTransform on a component that is on no scene object");
    return _owner->GetTransform();
}

const std::string& Component::GetName() const {
    static const std::string none;
    return _owner ? _owner->GetName() : none;
}

std::string Component::GetTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // `__cxa_demangle` allocates its result, so the text is copied before the free; on failure the
    // mangled name is returned.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

CoroutineId Component::StartCoroutine(Coroutine coroutine) {
    if (!_owner || IsBeingDeleted()) return 0;
    return Engine::Current()._coroutines->Start(std::move(coroutine), this);
}

void Component::StopCoroutine(CoroutineId id) {
    if (Engine* engine = Engine::TryCurrent()) engine->StopCoroutine(id);
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::TryCurrent()) engine->_coroutines->StopOwnedBy(*this);
}

void Component::RefreshEnabled() {
    const bool shouldBeEnabled = _owner && _awoken && _enabled && !IsBeingDeleted() && _owner->IsLive();
    if (shouldBeEnabled == _enableNotified) return;
    // Recorded before the hook, so a SetEnabled call inside it compares against the new state and
    // does not repeat the hook.
    _enableNotified = shouldBeEnabled;
    if (shouldBeEnabled) {
        Engine::Current().CallHook(*this, Engine::Hook::OnEnable);
        return;
    }
    // Also when OnDisable throws: a disabled component hears nothing more.
    struct EndSubscriptions {
        Subscriptions& subscriptions;
        ~EndSubscriptions() { subscriptions.Clear(); }
    } end{_subscriptions};
    Engine::Current().CallHook(*this, Engine::Hook::OnDisable);
}

void Component::RefreshActivation() {
    if (!_awoken && _owner && !IsBeingDeleted() && _owner->IsLive()) {
        // Set before the hook, so a refresh from inside Awake cannot wake it twice.
        _awoken = true;
        Engine::Current().CallHook(*this, Engine::Hook::Awake);
    }
    RefreshEnabled();
}

}  // namespace Mirefold::Engine
