#pragma once

namespace Mirefold::Engine {

/// A pair of integers: grid positions, inclusive ranges written as (min, max).
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}

    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

}  // namespace Mirefold::Engine
