#pragma once

#include "engine/Core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Mirefold::Engine {

/// Throws std::logic_error for a dereferenced absent handle (out of line: every file includes
/// handles, few need <stdexcept>).
[[noreturn]] void ThrowAbsentHandle();

/// A weak reference to a scene object or component that reads as absent (false, `Get()` null)
/// once its target has been deleted. Deletion happens at the end-of-frame flush, so a target
/// passed to `Destroy` still resolves until then (check `IsMarkedForDestroy` to tell). Cheap to
/// copy; safe to keep past the target's life and past the engine's.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// A handle to `target`; null gives an absent handle.
    explicit Handle(T* target) : _block(target ? target->GetHandleBlock() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : _block(other._block) {}

    /// The target, or null once it is deleted. Valid for the current call only.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Handle points to scene objects and components");
        return _block && _block->target ? static_cast<T*>(_block->target) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    /// The target; dereferencing an absent handle is a programming error and throws.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target) ThrowAbsentHandle();
        return *target;
    }
    void Reset() { _block.reset(); }

    /// The same target seen as `U`, or an absent handle when it is not a `U`.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    /// Handles compare by what they resolve to: every absent handle equals null and each other.
    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) {
        return static_cast<const Object*>(a.Get()) == static_cast<const Object*>(b.Get());
    }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<HandleBlock> _block;
};

/// A handle to `target`, with the type deduced.
template <class T>
Handle<T> MakeHandle(T* target) {
    return Handle<T>(target);
}

}  // namespace Mirefold::Engine
