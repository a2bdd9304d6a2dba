#pragma once

#include <string>
#include <utility>

namespace Mirefold::Engine::Serialization {

/// Where an in-memory asset was loaded from, kept inside it (a record's `loadedPath` member) by
/// the store that loaded it, so that the record can name itself without reaching the store. It
/// belongs to that one object: a copy starts without a path and an assignment keeps the target's
/// own, since a copy was not loaded from anywhere. Never stored, never compared.
class LoadedPath {
public:
    LoadedPath() = default;
    LoadedPath(const LoadedPath&) noexcept {}
    LoadedPath& operator=(const LoadedPath&) noexcept { return *this; }

    /// The resource path; empty when the object was not loaded by path.
    const std::string& Get() const { return _path; }
    void Set(std::string path) { _path = std::move(path); }

    friend bool operator==(const LoadedPath&, const LoadedPath&) { return true; }

private:
    std::string _path;
};

}  // namespace Mirefold::Engine::Serialization
