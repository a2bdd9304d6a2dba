#pragma once

#include "ObserverSystem/EventTraceFormat.h"
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/HandlerList.h"
#include "engine/Core/Connection.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Mirefold::ObserverSystem {

/// The event bus: handlers subscribe to a string identifier with the argument types it carries
/// (its signature, 0 to `MaxArity` types); a notification calls every handler of the identifier
/// at once, in subscription order. Identifiers are compared exactly and case-sensitively; an
/// identifier has a signature only while at least one handler is subscribed to it.
///
/// The operations are templates over the signature; each forwards to one of the few virtual
/// operations below, which an implementation provides. Single-threaded.
///
/// Every subscription returns its `Engine::Connection`. A component hands it to the set it owns,
/// which ends it when the component is disabled; others undo it with `Unsubscribe` (the same
/// receiver and operation), with the connection, or with `UnsubscribeAll`:
///     GetSubscriptions() += bus.Subscribe<&Player::OnInput>(ObserverEvent::Input, this);
/// `ObserverService` adds the same operations for the catalogue's typed identifiers (`EventId`),
/// whose payload types the compiler checks.
class IObserverService {
public:
    virtual ~IObserverService() = default;

    // Subscribe: adds the handler at the end of the identifier's list (the same handler may be
    // added twice and then runs twice). The first handler of an identifier gives it its signature;
    // a later handler of another signature throws `IncompatibleDelegateException` and changes
    // nothing.

    /// Subscribes the member function `Candidate` of `receiver`. The receiver is not owned; it
    /// must be unsubscribed before it dies.
    template <auto Candidate, typename Receiver>
    Engine::Connection Subscribe(std::string_view identifier, Receiver* receiver) {
        return Subscribe(identifier, HandlerFor<Candidate>::template Create<Candidate>(receiver));
    }

    /// Subscribes the free or static function `Candidate`.
    template <auto Candidate>
    Engine::Connection Subscribe(std::string_view identifier) {
        return Subscribe(identifier, HandlerFor<Candidate>::template Create<Candidate>());
    }

    /// Subscribes a handler built beforehand (for example `Handler<int>::Bind(this, tag, closure)`).
    template <typename... Ts>
    Engine::Connection Subscribe(std::string_view identifier, const Handler<Ts...>& handler) {
        return SubscribeHandler(identifier, signatureOf<Ts...>, &handler);
    }

    // Unsubscribe: removes the most recently added handler equal to the one given, if any. With no
    // handler left the identifier's entry and signature are forgotten. An identifier nobody
    // listens to is ignored without any check; on one that has a signature, a handler of another
    // signature throws `IncompatibleDelegateException`.

    /// Unsubscribes the member function `Candidate` of `receiver`.
    template <auto Candidate, typename Receiver>
    void Unsubscribe(std::string_view identifier, Receiver* receiver) {
        Unsubscribe(identifier, HandlerFor<Candidate>::template Create<Candidate>(receiver));
    }

    /// Unsubscribes the free or static function `Candidate`.
    template <auto Candidate>
    void Unsubscribe(std::string_view identifier) {
        Unsubscribe(identifier, HandlerFor<Candidate>::template Create<Candidate>());
    }

    /// Unsubscribes a handler equal to `handler` (for a closure, `Handler<Ts...>::Key(owner, tag)`).
    template <typename... Ts>
    void Unsubscribe(std::string_view identifier, const Handler<Ts...>& handler) {
        UnsubscribeHandler(identifier, signatureOf<Ts...>, &handler);
    }

    /// Calls every handler of `identifier`, in subscription order, with `values`. The signature is
    /// the values' types as `SignatureType` gives them (a string literal counts as `std::string`;
    /// an `int` is not an enumeration, nor a `float` a `double`). Nobody listening: nothing
    /// happens. Another signature: throws `InvalidCastException` before any handler runs.
    /// The handlers are those subscribed when the call starts: changes made by a handler count
    /// from the next notification on. A handler's exception skips the rest and reaches the caller.
    template <typename... Args>
    requires WithinArity<Args...>
    void Notify(std::string_view identifier, Args&&... values) {
        Dispatch<SignatureType<Args>...>(identifier,
                                         AsArgument<SignatureType<Args>>(std::forward<Args>(values))...);
    }

    /// Forgets the identifier's handlers and signature.
    virtual void ClearHandlers(std::string_view identifier) = 0;
    /// Forgets every identifier.
    virtual void ClearAllHandlers() = 0;
    /// Unsubscribes, from every identifier, every handler whose receiver (or closure owner) is
    /// `receiver`, the address passed when subscribing. Null is ignored.
    virtual void UnsubscribeAll(const void* receiver) = 0;

protected:
    /// A notification's values, erased for the tracer: `Append` writes them as a JSON array.
    struct TraceArguments {
        void (*Append)(std::string& json, const void* values);
        const void* values;
    };

    /// Appends `*handler` (a `Handler` of `signature`), or throws as `Subscribe` says.
    virtual Engine::Connection SubscribeHandler(std::string_view identifier, const Signature& signature,
                                                const void* handler) = 0;
    /// Removes the last element equal to `*handler`, or throws as `Unsubscribe` says.
    virtual void UnsubscribeHandler(std::string_view identifier, const Signature& signature,
                                    const void* handler) = 0;
    /// Starts a notification: checks the signature (throws `InvalidCastException`), passes the
    /// values to the tracer if one is set, and returns the list to call (empty: nobody listens).
    virtual HandlerListRef BeginNotify(std::string_view identifier, const Signature& signature,
                                       const TraceArguments& arguments) = 0;

    // A value already of its signature type is passed on by reference; text is converted once.
    template <typename T, typename A>
    static decltype(auto) AsArgument(A&& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, T>) {
            return static_cast<const T&>(value);
        } else {
            return T(std::forward<A>(value));
        }
    }

    template <typename... Ts>
    static void AppendArguments(std::string& json, const void* values) {
        std::apply([&json](const Ts&... v) { AppendTraceArguments(json, v...); },
                   *static_cast<const std::tuple<const Ts&...>*>(values));
    }

private:
    template <typename... Ts>
    void Dispatch(std::string_view identifier, const Ts&... values) {
        const std::tuple<const Ts&...> tuple(values...);
        const HandlerListRef list =
            BeginNotify(identifier, signatureOf<Ts...>, TraceArguments{&AppendArguments<Ts...>, &tuple});
        if (!list) return;
        // The list is shared with the map: while this reference lives nobody changes it in place.
        for (const auto& handler : static_cast<const HandlerList<Ts...>&>(*list).handlers) handler(values...);
    }
};

}  // namespace Mirefold::ObserverSystem
