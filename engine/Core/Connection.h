#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Mirefold::Engine {

/// One registration with a source (the game's event bus, a list of listeners), as a small value
/// that can end it: EnTT's connection. Copies name the same registration. Ending it twice, ending
/// one its source already forgot, or ending it after the source is gone does nothing: the source
/// hands out a weak token of its own life with each connection.
class Connection {
public:
    /// Ends the registration `id` of `source` (`entry` is the source's own hint of where it is).
    using EndFunction = void (*)(void* source, void* entry, std::uint64_t id);

    Connection() = default;
    Connection(std::weak_ptr<void> sourceLife, void* source, EndFunction end, void* entry, std::uint64_t id)
        : _sourceLife(std::move(sourceLife)), _source(source), _end(end), _entry(entry), _id(id) {}

    /// Ends the registration, unless its source has gone; the value is empty afterwards.
    void Release() {
        const std::shared_ptr<void> alive = _sourceLife.lock();
        if (alive && _end) _end(_source, _entry, _id);
        *this = Connection();
    }

    /// Names a registration (which may have ended since).
    explicit operator bool() const { return _end != nullptr; }

private:
    std::weak_ptr<void> _sourceLife;
    void* _source = nullptr;
    EndFunction _end = nullptr;
    void* _entry = nullptr;
    std::uint64_t _id = 0;
};

/// A connection that ends itself when it is destroyed, reset or assigned over: EnTT's scoped
/// connection. Move-only; the registration has exactly one owner.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Reset();
            _connection = std::exchange(other._connection, {});
        }
        return *this;
    }
    ~ScopedConnection() { Reset(); }

    /// Ends the registration now; the connection is empty afterwards.
    void Reset() {
        if (_connection) _connection.Release();
    }
    /// Gives the registration up without ending it.
    Connection Detach() { return std::exchange(_connection, {}); }
    explicit operator bool() const { return static_cast<bool>(_connection); }

private:
    Connection _connection;
};

}  // namespace Mirefold::Engine
