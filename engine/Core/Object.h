#pragma once

#include <cstdint>
#include <memory>

namespace Mirefold::Engine {

class Object;

/// The block an object shares with every handle to it. The object clears `target` when it is
/// deleted, so a handle that outlives its target reads as absent instead of dangling.
struct HandleBlock {
    Object* target = nullptr;
};

/// Base of everything a scene owns and a `Handle` can point to: scene objects and components.
/// Not copyable: each object has exactly one owner and is addressed through handles.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// True from the `Destroy` call until the object is deleted at the end of the frame.
    bool IsMarkedForDestroy() const { return _destroyState != DestroyState::Alive; }
    /// The block handles share; never null while the object lives.
    const std::shared_ptr<HandleBlock>& GetHandleBlock() const { return _handleBlock; }
    /// True while the end-of-frame flush runs the object's last hooks, just before deletion.
    bool IsBeingDeleted() const { return _destroyState == DestroyState::Dying; }

protected:
    enum class DestroyState : std::uint8_t {
        Alive,
        Marked,  ///< queued by Destroy; still fully alive until the end-of-frame flush
        Dying,   ///< the flush is running its OnDisable/OnDestroy hooks; deleted next
    };

private:
    friend class Engine;
    std::shared_ptr<HandleBlock> _handleBlock;
    DestroyState _destroyState = DestroyState::Alive;
};

/// Queues `object` (a scene object with its children, or one component) for deletion at the end
/// of the frame. Null, an already queued and an already deleted object are ignored, so destroying
/// twice is harmless. Handles keep resolving until the flush deletes the target.
void Destroy(Object* object);

/// True when `object` is null or it, or anything that owns it (a component's object, an object's
/// parents), has been passed to `Destroy`: it is about to go and should no longer be worked on.
bool IsGoneOrGoing(const Object* object);

}  // namespace Mirefold::Engine
