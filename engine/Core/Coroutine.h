#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Mirefold::Engine {

class AsyncOperation;

/// An asynchronous step that resumes on the frame loop: a function returning `Coroutine` that
/// `co_await`s `NextFrame`, `WaitForSeconds`, `WaitForSecondsRealtime`, `WaitUntil`, an
/// `AsyncOperation` or another `Coroutine` (run as a nested step). Nothing runs until it is
/// started with `Component::StartCoroutine` or `Engine::StartCoroutine`; it then runs at once up
/// to its first wait and resumes in the frame loop's coroutine stage (after Update). Move-only;
/// owns its frame. A coroutine is a lambda's or member's body: capture by value or take
/// parameters by value, since the caller's locals are gone by the time it resumes.
class Coroutine {
public:
    struct promise_type;
    using FrameHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(FrameHandle frame) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Coroutine get_return_object() { return Coroutine(FrameHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }

        /// What the frame waits for; empty resumes it at the next poll.
        std::function<bool()> resumeWhen;
        /// The frame that awaits this one as a nested step.
        FrameHandle continuation;
        /// The outermost frame of a chain of nested steps; on it, `leaf` is the suspended frame.
        promise_type* root = this;
        FrameHandle leaf;
        std::exception_ptr exception;
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    ~Coroutine();

    bool IsValid() const { return static_cast<bool>(_frame); }
    bool IsDone() const { return !_frame || _frame.done(); }
    FrameHandle GetFrame() const { return _frame; }

    struct NestedAwaiter;
    /// Awaiting a coroutine runs it as a nested step; its exception propagates to the awaiter.
    NestedAwaiter operator co_await() &&;

private:
    explicit Coroutine(FrameHandle frame) : _frame(frame) {}
    FrameHandle _frame;
};

struct Coroutine::NestedAwaiter {
    Coroutine nested;
    bool await_ready() const noexcept { return nested.IsDone(); }
    std::coroutine_handle<> await_suspend(FrameHandle awaiter) noexcept;
    void await_resume() const;
};

inline Coroutine::NestedAwaiter Coroutine::operator co_await() && {
    return NestedAwaiter{std::move(*this)};
}

/// Identifies a started coroutine; 0 is none.
using CoroutineId = std::uint64_t;

/// Shared by the waits below: stores the condition on the awaiting frame.
struct CoroutineWait {
    static void Suspend(Coroutine::FrameHandle frame, std::function<bool()> resumeWhen);
};

/// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::FrameHandle frame) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled time have passed (never in the same frame).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::FrameHandle frame) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of unscaled time have passed: ignores pauses and slow motion.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::FrameHandle frame) const;
    void await_resume() const noexcept {}
};

/// Goes on at once when `predicate` already holds, else resumes in the first frame it holds.
/// The predicate is called once per frame from the coroutine stage.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::FrameHandle frame) const;
    void await_resume() const noexcept {}
};

/// Goes on once `operation` is done (at once when it already is). Null goes on at once.
struct WaitForOperation {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept;
    void await_suspend(Coroutine::FrameHandle frame) const;
    void await_resume() const noexcept {}
};

/// `co_await operation` reads as waiting for it.
inline WaitForOperation operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return WaitForOperation{std::move(operation)};
}

}  // namespace Mirefold::Engine
