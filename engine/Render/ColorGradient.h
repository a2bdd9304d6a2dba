/*
 * Piecewise-linear lookups along a line parameter: one yields a colour, the other a plain number
 * such as a width factor. Both hold a list of timed keys, return the first or last key's value
 * outside the keyed range, and blend the two neighbouring keys inside it. The lookup scans from
 * the front and stops at the first key not before t, so it relies on ascending times, which the
 * constructors do not enforce.
 */
#pragma once

#include "engine/Core/Color.h"

#include <algorithm>
#include <vector>

namespace Mirefold::Engine {

/// Colours along [0, 1], linearly blended between keys (kept sorted by time). Empty = white.
struct ColorGradient {
    struct Key {
        float time = 0.0f;
        Color color;
    };
    std::vector<Key> keys;

    ColorGradient() = default;
    ColorGradient(Color constant) : keys{{0.0f, constant}} {}
    ColorGradient(Color from, Color to) : keys{{0.0f, from}, {1.0f, to}} {}
    ColorGradient(std::vector<Key> sortedKeys) : keys(std::move(sortedKeys)) {}

    // Two keys sharing a time make a hard step: at that time the earlier one is returned, just
    // after it the blend starts from the later one.
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::White();
        if (t <= keys.front().time) return keys.front().color;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                // With keys at 0.2 and 0.6, t = 0.3 gives u = 0.1 / 0.4 = 0.25.
                const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return Color::Lerp(keys[i - 1].color, keys[i].color, u);
            }
        }
        return keys.back().color;
    }
};

/// A float along [0, 1], linear between keys; empty = 1.
struct FloatCurve {
    struct Key {
        float time = 0.0f;
        float value = 1.0f;
    };
    std::vector<Key> keys;

    FloatCurve() = default;
    FloatCurve(float constant) : keys{{0.0f, constant}} {}
    FloatCurve(float from, float to) : keys{{0.0f, from}, {1.0f, to}} {}
    FloatCurve(std::vector<Key> sortedKeys) : keys(std::move(sortedKeys)) {}

    // Same search as the colour version; values 2 at time 0 and 4 at time 1 give 2.5 at t = 0.25.
    float Evaluate(float t) const {
        if (keys.empty()) return 1.0f;
        if (t <= keys.front().time) return keys.front().value;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
            }
        }
        return keys.back().value;
    }
};

}  // namespace Mirefold::Engine
