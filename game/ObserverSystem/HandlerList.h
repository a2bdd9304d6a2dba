#pragma once

#include "ObserverSystem/Handler.h"
#include "ObserverSystem/TypeName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The bus's storage of one identifier's handlers. Callers of the bus never touch these types;
// they are public only because the bus's templates build them.
namespace Mirefold::ObserverSystem {

class HandlerListBase;

/// The argument types of an event, erased. There is one `Signature` object per type list, so two
/// signatures are equal exactly when their addresses are.
struct Signature {
    /// "Handler<bool>", for the type-check message.
    std::string (*GetName)();
    /// A new empty list of this signature's handlers; the caller owns it (see `HandlerListRef`).
    HandlerListBase* (*CreateList)();
};

/// The handlers of one identifier in subscription order, shared copy-on-write between the map and
/// the notifications running over it. The count is not atomic: the bus is single-threaded.
class HandlerListBase {
public:
    explicit HandlerListBase(const Signature& signature) : signature(signature) {}
    HandlerListBase(const HandlerListBase&) = delete;
    HandlerListBase& operator=(const HandlerListBase&) = delete;
    virtual ~HandlerListBase() = default;

    /// A new list with the same handlers, not shared yet.
    virtual HandlerListBase* Clone() const = 0;
    /// Appends a copy of `handler`, which must be a `Handler` of this list's signature, as the
    /// subscription numbered `id`.
    virtual void Append(const void* handler, std::uint64_t id) = 0;
    /// Index of the last element equal to `handler` (a `Handler` of this signature), or -1.
    virtual std::ptrdiff_t FindLast(const void* handler) const = 0;
    /// Index of the subscription numbered `id`, or -1.
    std::ptrdiff_t FindId(std::uint64_t id) const {
        const auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : found - ids.begin();
    }
    virtual void EraseAt(std::size_t index) = 0;
    virtual bool HasReceiver(const void* receiver) const = 0;
    /// Removes every handler whose receiver or owner is `receiver`.
    virtual void EraseReceiver(const void* receiver) = 0;
    virtual std::size_t GetCount() const = 0;

    const Signature& signature;
    /// The number of each subscription, in list order (what a connection ends).
    std::vector<std::uint64_t> ids;

private:
    friend class HandlerListRef;
    int _references = 0;
};

/// An owning, counted reference to a `HandlerListBase`. The list is deleted with its last reference.
class HandlerListRef {
public:
    HandlerListRef() = default;
    /// Takes ownership of a list that no reference holds yet.
    explicit HandlerListRef(HandlerListBase* list) : _list(list) { Retain(); }
    HandlerListRef(const HandlerListRef& other) : _list(other._list) { Retain(); }
    HandlerListRef(HandlerListRef&& other) noexcept : _list(std::exchange(other._list, nullptr)) {}
    HandlerListRef& operator=(HandlerListRef other) noexcept {
        std::swap(_list, other._list);
        return *this;
    }
    ~HandlerListRef() { Release(); }

    HandlerListBase* operator->() const { return _list; }
    HandlerListBase& operator*() const { return *_list; }
    explicit operator bool() const { return _list != nullptr; }
    /// Whether another reference (a notification in progress) holds the same list.
    bool IsShared() const { return _list != nullptr && _list->_references > 1; }

private:
    void Retain() {
        if (_list != nullptr) ++_list->_references;
    }
    void Release() {
        if (_list != nullptr && --_list->_references == 0) delete _list;
    }

    HandlerListBase* _list = nullptr;
};

template <typename... Ts>
class HandlerList;

template <typename... Ts>
HandlerListBase* CreateHandlerList() {
    return new HandlerList<Ts...>();
}

/// The `Signature` object of the type list `Ts...`. Writable, so that no linker merges two of them.
template <typename... Ts>
inline Signature signatureOf{&HandlerTypeName<Ts...>, &CreateHandlerList<Ts...>};

/// The handlers of one signature.
template <typename... Ts>
class HandlerList final : public HandlerListBase {
public:
    using Element = Handler<Ts...>;

    HandlerList() : HandlerListBase(signatureOf<Ts...>) {}

    HandlerListBase* Clone() const override {
        auto* copy = new HandlerList();
        copy->handlers = handlers;
        copy->ids = ids;
        return copy;
    }
    void Append(const void* handler, std::uint64_t id) override {
        handlers.push_back(*static_cast<const Element*>(handler));
        ids.push_back(id);
    }
    std::ptrdiff_t FindLast(const void* handler) const override {
        const Element& wanted = *static_cast<const Element*>(handler);
        for (std::size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i] == wanted) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    void EraseAt(std::size_t index) override {
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(index));
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    }
    bool HasReceiver(const void* receiver) const override {
        return std::any_of(handlers.begin(), handlers.end(),
                           [receiver](const Element& h) { return h.GetReceiver() == receiver; });
    }
    void EraseReceiver(const void* receiver) override {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            if (handlers[i].GetReceiver() == receiver) continue;
            if (kept != i) {
                handlers[kept] = std::move(handlers[i]);
                ids[kept] = ids[i];
            }
            ++kept;
        }
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(kept), handlers.end());
        ids.resize(kept);
    }
    std::size_t GetCount() const override { return handlers.size(); }

    std::vector<Element> handlers;
};

}  // namespace Mirefold::ObserverSystem
