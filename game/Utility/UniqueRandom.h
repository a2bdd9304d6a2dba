#pragma once

#include "engine/Core/Random.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Mirefold::Utilities {

/// A shuffle bag: every element (duplicates counted separately) comes out once per cycle, in an
/// order drawn from the shared `Engine::Random`; a new cycle starts only when one is exhausted.
template <class T>
class UniqueRandom {
public:
    /// Copies `elements`; the bag keeps its own copy for its whole life.
    explicit UniqueRandom(std::vector<T> elements) : _originalItems(std::move(elements)) { ResetItems(); }

    /// The next element of the cycle. Throws `std::logic_error` for a bag built from no elements.
    T Next() {
        if (_availableItems.empty()) ResetItems();
        if (_availableItems.empty()) throw std::logic_error("UniqueRandom.Next: the bag has no elements");
        const auto count = static_cast<std::int32_t>(_availableItems.size());
        const auto index = static_cast<std::size_t>(Engine::Random::Range(0, count));
        T item = std::move(_availableItems[index]);
        // Keeps the order of the rest so a seeded sequence picks the same elements every time.
        _availableItems.erase(_availableItems.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    /// Starts a new cycle with every element available again.
    void ResetItems() { _availableItems = _originalItems; }

    /// Elements not yet handed out in the current cycle.
    std::size_t GetAvailableCount() const { return _availableItems.size(); }

private:
    std::vector<T> _originalItems;   // never changes after construction
    std::vector<T> _availableItems;  // what the current cycle has left
};

}  // namespace Mirefold::Utilities
