#pragma once

#include "Gameplay/Enemy.h"
#include "engine/Core/Handle.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {

/// One lane of the street, owned by `EnemyManager`: the enemies of one side in order from the
/// hero outwards, held as weak handles; the head is the lane's first enemy. An enemy keeps no
/// place of its own in it: where it stands, and who runs in front of it, is asked here. An enemy
/// object deleted while it stands in a lane reads as gone from it (it is skipped, not dangling).
/// Reads like a small standard container of `Enemy*` (`front`, `back`, `size`, iteration).
class EnemyLane {
    using Handles = std::vector<Engine::Handle<Enemy>>;

public:
    /// Walks the enemies from the head outwards; yields `Enemy*`, never null.
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Enemy*;
        using difference_type = std::ptrdiff_t;
        using pointer = Enemy* const*;
        using reference = Enemy*;

        Iterator() = default;
        Enemy* operator*() const { return (*_handles)[_index].Get(); }
        Iterator& operator++() {
            _index = NextLive(*_handles, _index + 1);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--() {
            _index = PreviousLive(*_handles, _index);
            return *this;
        }
        Iterator operator--(int) {
            Iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        friend class EnemyLane;
        Iterator(const Handles* handles, std::size_t index) : _handles(handles), _index(index) {}
        const Handles* _handles = nullptr;
        std::size_t _index = 0;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = Enemy*;

    Iterator begin() const { return Iterator(&_enemies, NextLive(_enemies, 0)); }
    Iterator end() const { return Iterator(&_enemies, _enemies.size()); }
    bool empty() const { return begin() == end(); }
    std::size_t size() const;
    /// The head (the lane's first enemy), or null for an empty lane.
    Enemy* front() const;
    /// The outermost enemy, or null for an empty lane.
    Enemy* back() const;

    bool Contains(const Enemy& enemy) const;
    /// The enemy right in front of `enemy`, towards the hero; null for the head and for an enemy
    /// that is not in this lane.
    Enemy* GetInFrontOf(const Enemy& enemy) const;

    /// Puts `enemy` at the outer end of the lane.
    void PushBack(Enemy& enemy);
    /// Puts `enemy` at the head of the lane.
    void PushFront(Enemy& enemy);
    /// Takes `enemy` out of the lane; whether it was in it.
    bool Remove(const Enemy& enemy);

private:
    static std::size_t NextLive(const Handles& handles, std::size_t from);
    static std::size_t PreviousLive(const Handles& handles, std::size_t before);
    // Index of `enemy` among the handles, or their count.
    std::size_t IndexOf(const Enemy& enemy) const;
    // Drops the handles of deleted enemies, so that the lane does not grow with them.
    void Prune();

    Handles _enemies;
};

}  // namespace Mirefold::Kavo2::Gameplay
