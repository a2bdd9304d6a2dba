/*
 * Each record lists its members in a constexpr Fields function, and the serialization code reads,
 * writes and compares through that list alone. Inner is nested in Sample directly, in a list and
 * behind a shared pointer, so one record covers these ways of nesting.
 */
#pragma once

// Small records and an enumeration for the engine's serialization tests.

#include "engine/Core/AnimationCurve.h"
#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Core/Vector2Int.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Mirefold::Engine::Serialization::Testing {

// The numbers are fixed because JSON may give a shade by number, where 1 means Dark.
enum class Shade { Light = 0, Dark = 1 };

struct Inner {
    int count = 0;
    std::vector<float> samples;

    static constexpr auto Fields() {
        return std::tuple{Field{"count", &Inner::count}, Field{"samples", &Inner::samples}};
    }
};

struct Sample {
    bool flag = false;
    // Several defaults are not zero, so a test can tell a field left alone from one that was
    // cleared.
    int number = 7;
    float ratio = 0.5f;
    double amount = 100.0;
    std::string text = "default";
    Shade shade = Shade::Light;
    Color tint{0, 0, 0, 0};
    Vector2 point;
    Vector3 position;
    Vector2Int range;
    AnimationCurve curve;
    Inner inner;
    std::vector<Inner> inners;
    // Empty by default, unlike inner, which always holds a value.
    std::shared_ptr<Inner> shared;

    // The order matters: a comparison reports the first difference in this order, so text comes
    // before inners. A member left out here would be neither read, written nor compared.
    static constexpr auto Fields() {
        using S = Sample;
        return std::tuple{
            Field{"flag", &S::flag},     Field{"number", &S::number}, Field{"ratio", &S::ratio},
            Field{"amount", &S::amount}, Field{"text", &S::text},     Field{"shade", &S::shade},
            Field{"tint", &S::tint},     Field{"point", &S::point},   Field{"position", &S::position},
            Field{"range", &S::range},   Field{"curve", &S::curve},   Field{"inner", &S::inner},
            Field{"inners", &S::inners}, Field{"shared", &S::shared}};
    }
};

}  // namespace Mirefold::Engine::Serialization::Testing
