/*
 * Keeps a lane as a vector of weak handles in which dead ones may linger: reads step over them
 * with `NextLive` and `PreviousLive`, and adding or removing an enemy prunes them. The vector can
 * therefore be longer than the lane, which is why `size` counts the live handles.
 */
#include "Gameplay/EnemyLane.h"

#include <algorithm>

namespace Mirefold::Kavo2::Gameplay {

std::size_t EnemyLane::NextLive(const Handles& handles, std::size_t from) {
    while (from < handles.size() && !handles[from]) ++from;
    return from;
}

// Returns 0 when nothing before is live, the same as when slot 0 is live, so the caller has to
// tell the two apart.
std::size_t EnemyLane::PreviousLive(const Handles& handles, std::size_t before) {
    while (before > 0) {
        --before;
        if (handles[before]) return before;
    }
    return before;
}

std::size_t EnemyLane::size() const {
    return static_cast<std::size_t>(
        std::count_if(_enemies.begin(), _enemies.end(), [](const auto& handle) { return bool(handle); }));
}

Enemy* EnemyLane::front() const {
    return empty() ? nullptr : *begin();
}

Enemy* EnemyLane::back() const {
    return empty() ? nullptr : *std::prev(end());
}

std::size_t EnemyLane::IndexOf(const Enemy& enemy) const {
    for (std::size_t i = 0; i < _enemies.size(); ++i) {
        if (_enemies[i].Get() == &enemy) return i;
    }
    return _enemies.size();
}

bool EnemyLane::Contains(const Enemy& enemy) const {
    return IndexOf(enemy) < _enemies.size();
}

Enemy* EnemyLane::GetInFrontOf(const Enemy& enemy) const {
    const std::size_t index = IndexOf(enemy);
    if (index >= _enemies.size()) return nullptr;
    // For index 0 `PreviousLive` also returns 0, which fails `front < index` and gives null.
    const std::size_t front = PreviousLive(_enemies, index);
    return front < index ? _enemies[front].Get() : nullptr;
}

void EnemyLane::PushBack(Enemy& enemy) {
    Prune();
    _enemies.emplace_back(&enemy);
}

void EnemyLane::PushFront(Enemy& enemy) {
    Prune();
    _enemies.emplace(_enemies.begin(), &enemy);
}

bool EnemyLane::Remove(const Enemy& enemy) {
    const std::size_t index = IndexOf(enemy);
    if (index >= _enemies.size()) return false;
    // Erased before pruning, which could shift the handles and make `index` wrong.
    _enemies.erase(_enemies.begin() + static_cast<std::ptrdiff_t>(index));
    Prune();
    return true;
}

void EnemyLane::Prune() {
    std::erase_if(_enemies, [](const auto& handle) { return !handle; });
}

}  // namespace Mirefold::Kavo2::Gameplay
