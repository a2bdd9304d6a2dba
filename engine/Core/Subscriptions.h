#pragma once

#include "engine/Core/Connection.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Mirefold::Engine {

/// A set of registrations ended together, by `Clear` or when the set is destroyed: what a
/// component is subscribed to, owned by the component (see `Component::GetSubscriptions`).
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    Subscriptions(Subscriptions&&) noexcept = default;
    Subscriptions& operator=(Subscriptions&& other) noexcept {
        if (this != &other) {
            Clear();
            _connections = std::move(other._connections);
        }
        return *this;
    }
    ~Subscriptions() { Clear(); }

    /// Takes the registration over: it ends with the set.
    void Add(Connection connection) {
        if (connection) _connections.emplace_back(std::move(connection));
    }
    Subscriptions& operator+=(Connection connection) {
        Add(std::move(connection));
        return *this;
    }
    /// Ends every registration, the latest first (the reverse of their making).
    void Clear() {
        // Taken out first: a registration that ends may lead to another being added.
        std::vector<ScopedConnection> ending = std::move(_connections);
        _connections.clear();
        while (!ending.empty()) ending.pop_back();
        if (_connections.empty()) {
            ending.clear();
            _connections = std::move(ending);  // keeps the capacity for the next enable
        }
    }
    std::size_t GetCount() const { return _connections.size(); }
    bool IsEmpty() const { return _connections.empty(); }

private:
    std::vector<ScopedConnection> _connections;
};

}  // namespace Mirefold::Engine
