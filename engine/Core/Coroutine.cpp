/*
 * Passes control between coroutine frames and the code that resumes them. The root promise's
 * `leaf` names the innermost suspended frame: awaiting a nested coroutine moves it inwards, and
 * finishing one moves it back to the awaiter. Each wait stores a condition on its frame through
 * CoroutineWait::Suspend and hands control back to whoever resumed the chain.
 */
#include "engine/Core/Coroutine.h"

#include "engine/Core/AsyncOperation.h"
#include "engine/Core/Time.h"

namespace Mirefold::Engine {

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(FrameHandle frame) noexcept {
    promise_type& promise = frame.promise();
    // An outermost frame has no awaiter: the no-op handle returns control to the resumer and
    // leaves the frame suspended, so its exception can still be read.
    if (!promise.continuation) return std::noop_coroutine();
    promise.root->leaf = promise.continuation;
    return promise.continuation;
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (_frame) _frame.destroy();
        _frame = std::exchange(other._frame, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (_frame) _frame.destroy();
}

std::coroutine_handle<> Coroutine::NestedAwaiter::await_suspend(FrameHandle awaiter) noexcept {
    FrameHandle frame = nested.GetFrame();
    promise_type& promise = frame.promise();
    promise.continuation = awaiter;
    // Copied down from the awaiter, so a step nested three deep still updates the outermost
    // frame's `leaf`.
    promise.root = awaiter.promise().root;
    promise.root->leaf = frame;
    return frame;
}

void Coroutine::NestedAwaiter::await_resume() const {
    // An empty coroutine counts as done, so it gets here without a promise to read.
    if (!nested.IsValid()) return;
    if (std::exception_ptr failure = nested.GetFrame().promise().exception) std::rethrow_exception(failure);
}

void CoroutineWait::Suspend(Coroutine::FrameHandle frame, std::function<bool()> resumeWhen) {
    Coroutine::promise_type& promise = frame.promise();
    promise.resumeWhen = std::move(resumeWhen);
    promise.root->leaf = frame;
}

void NextFrame::await_suspend(Coroutine::FrameHandle frame) const {
    CoroutineWait::Suspend(
        frame, [frameCount = Time::GetFrameCount()] { return Time::GetFrameCount() > frameCount; });
}

void WaitForSeconds::await_suspend(Coroutine::FrameHandle frame) const {
    // The frame test keeps a wait of 0 seconds from ending in its own frame; 0.5 seconds begun at
    // time 10 in frame 7 needs frame 8 or later and time 10.5.
    CoroutineWait::Suspend(frame, [end = Time::GetTime() + seconds, frameCount = Time::GetFrameCount()] {
        return Time::GetFrameCount() > frameCount && Time::GetTime() >= end;
    });
}

void WaitForSecondsRealtime::await_suspend(Coroutine::FrameHandle frame) const {
    CoroutineWait::Suspend(frame,
                           [end = Time::GetUnscaledTime() + seconds, frameCount = Time::GetFrameCount()] {
                               return Time::GetFrameCount() > frameCount && Time::GetUnscaledTime() >= end;
                           });
}

void WaitUntil::await_suspend(Coroutine::FrameHandle frame) const {
    CoroutineWait::Suspend(frame, predicate);
}

bool WaitForOperation::await_ready() const noexcept {
    return !operation || operation->IsDone();
}

void WaitForOperation::await_suspend(Coroutine::FrameHandle frame) const {
    CoroutineWait::Suspend(frame, [operation = operation] { return operation->IsDone(); });
}

}  // namespace Mirefold::Engine
