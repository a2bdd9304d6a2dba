#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Mirefold::ObserverSystem {

/// The most argument types one event may carry.
inline constexpr std::size_t MaxArity = 7;

namespace Detail {

template <typename T>
struct SignatureTypeOf {
    using Type = T;
};
// Text travels as std::string whatever form the caller holds it in, so a literal, a view and a
// string all notify the same signature.
template <>
struct SignatureTypeOf<const char*> {
    using Type = std::string;
};
template <>
struct SignatureTypeOf<char*> {
    using Type = std::string;
};
template <>
struct SignatureTypeOf<std::string_view> {
    using Type = std::string;
};

}  // namespace Detail

/// The type an argument of type `T` has in an event signature: `T` without reference and
/// cv-qualifiers; character pointers, arrays and string views become `std::string`.
template <typename T>
using SignatureType = typename Detail::SignatureTypeOf<std::decay_t<T>>::Type;

/// A type that may appear in a signature as it stands (already a `SignatureType`).
template <typename T>
concept SignatureValue = std::is_same_v<T, SignatureType<T>>;

/// A parameter a handler may declare for a value of its signature: a value or a const reference.
template <typename P>
concept HandlerParameter = !std::is_rvalue_reference_v<P> &&
                           (!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>);

/// A member function that can be called on a `Receiver` with values of the signature `Ts...`.
template <auto Candidate, typename Receiver, typename... Ts>
concept MemberCandidate = std::is_member_function_pointer_v<decltype(Candidate)> &&
    std::is_invocable_v<decltype(Candidate), Receiver&, const Ts&...>;

/// A free or static function that can be called with values of the signature `Ts...`.
template <auto Candidate, typename... Ts>
concept FreeCandidate = !std::is_member_function_pointer_v<decltype(Candidate)> &&
                        std::is_invocable_v<decltype(Candidate), const Ts&...>;

/// A callable object that can be called with values of the signature `Ts...`.
template <typename F, typename... Ts>
concept Closure = (std::is_invocable_v<std::decay_t<F>&, const Ts&...>);

/// At most `MaxArity` argument types.
template <typename... Ts>
concept WithinArity = sizeof...(Ts) <= MaxArity;

/// Argument types an event may carry: at most `MaxArity` of them, each a `SignatureValue`.
template <typename... Ts>
concept ValidSignature = WithinArity<Ts...> &&(...&& SignatureValue<Ts>);

/// One subscriber of an event taking the values `Ts...`: a small copyable value made of a call
/// stub and an identity. Identity is (receiver, operation): two handlers built separately from
/// the same receiver and the same member function are equal; a free or static function is
/// identified by the function alone; a closure by the owner and tag it was bound with.
template <typename... Ts>
requires ValidSignature<Ts...>
class Handler {
public:
    /// Handler of the member function `Candidate` called on `receiver`. The receiver is not
    /// owned and must stay alive while subscribed; its address (as passed) is the identity.
    template <auto Candidate, typename Receiver>
    requires MemberCandidate<Candidate, Receiver, Ts...>
    static Handler Create(Receiver* receiver) {
        if (receiver == nullptr) throw std::invalid_argument("A member function handler needs a receiver");
        return Handler(&MemberStub<Candidate, Receiver>, receiver, &operationKey<Candidate>, 0, nullptr);
    }

    /// Handler of the free or static function `Candidate`, identified by the function alone.
    template <auto Candidate>
    requires FreeCandidate<Candidate, Ts...>
    static Handler Create() {
        return Handler(&FreeStub<Candidate>, nullptr, &operationKey<Candidate>, 0, nullptr);
    }

    /// Handler running `closure` (moved into shared storage; copies of the handler share it).
    /// Identity is (`owner`, `tag`) only: any two closure handlers with equal owner and tag are
    /// equal whatever their closures, and a closure handler never equals a function handler.
    template <typename F>
    requires Closure<F, Ts...>
    static Handler Bind(const void* owner, std::uintptr_t tag, F&& closure) {
        auto stored = std::make_shared<std::decay_t<F>>(std::forward<F>(closure));
        return Handler(&ClosureStub<std::decay_t<F>>, owner, &closureKey, tag, std::move(stored));
    }

    /// A handler equal to every `Bind(owner, tag, ...)`, for unsubscribing one; calling it does nothing.
    static Handler Key(const void* owner, std::uintptr_t tag) {
        return Handler(&NoStub, owner, &closureKey, tag, nullptr);
    }

    /// Runs the handler with the event's values.
    void operator()(const Ts&... values) const { _invoke(*this, values...); }

    /// The receiver or owner of the handler; null for a free function.
    const void* GetReceiver() const { return _receiver; }

    friend bool operator==(const Handler& a, const Handler& b) {
        return a._receiver == b._receiver && a._operation == b._operation && a._tag == b._tag;
    }

private:
    using Invoke = void (*)(const Handler&, const Ts&...);

    // One object per candidate function: its address names the operation. Writable data, so no
    // linker folds two of them together (as it may fold two identical stubs).
    template <auto Candidate>
    static inline char operationKey = 0;
    static inline char closureKey = 0;

    Handler(Invoke invoke, const void* receiver, const void* operation, std::uintptr_t tag,
            std::shared_ptr<void> closure)
        : _invoke(invoke),
          _receiver(receiver),
          _operation(operation),
          _tag(tag),
          _closure(std::move(closure)) {}

    template <auto Candidate, typename Receiver>
    static void MemberStub(const Handler& self, const Ts&... values) {
        auto* receiver = static_cast<Receiver*>(const_cast<void*>(self._receiver));
        std::invoke(Candidate, *receiver, values...);
    }

    template <auto Candidate>
    static void FreeStub(const Handler&, const Ts&... values) {
        std::invoke(Candidate, values...);
    }

    template <typename F>
    static void ClosureStub(const Handler& self, const Ts&... values) {
        std::invoke(*static_cast<F*>(self._closure.get()), values...);
    }

    static void NoStub(const Handler&, const Ts&...) {}

    Invoke _invoke;
    const void* _receiver;
    const void* _operation;
    std::uintptr_t _tag;
    std::shared_ptr<void> _closure;  // empty unless the handler runs a closure
};

namespace Detail {

template <typename... Params>
concept HandlerParameters = (... && HandlerParameter<Params>);

template <typename... Params>
requires HandlerParameters<Params...>
struct HandlerOf {
    using Type = Handler<SignatureType<Params>...>;
};

template <typename F>
struct CandidateTraits;
template <typename R, typename... A>
struct CandidateTraits<R (*)(A...)> : HandlerOf<A...> {};
template <typename R, typename... A>
struct CandidateTraits<R (*)(A...) noexcept> : HandlerOf<A...> {};
template <typename R, typename C, typename... A>
struct CandidateTraits<R (C::*)(A...)> : HandlerOf<A...> {};
template <typename R, typename C, typename... A>
struct CandidateTraits<R (C::*)(A...) noexcept> : HandlerOf<A...> {};
template <typename R, typename C, typename... A>
struct CandidateTraits<R (C::*)(A...) const> : HandlerOf<A...> {};
template <typename R, typename C, typename... A>
struct CandidateTraits<R (C::*)(A...) const noexcept> : HandlerOf<A...> {};

}  // namespace Detail

/// The handler type of the function `Candidate`: its parameters as signature types
/// (`void OnSkill(const std::string&, int)` gives `Handler<std::string, int>`).
template <auto Candidate>
using HandlerFor = typename Detail::CandidateTraits<decltype(Candidate)>::Type;

}  // namespace Mirefold::ObserverSystem
