#pragma once

#include "engine/Art/BackgroundTheme.h"
#include "engine/Art/SpriteFactory.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/ShaderGlobals.h"

namespace Mirefold::Engine {

/// A ready-made street scenery of one theme: sky, parallax skyline, fog, a passing train, houses
/// and lamps that repeat endlessly, and the ground, all submitted behind the fight (sorting layer
/// `SortingLayer`). The pictures slide with "_CameraPosition" − "_CameraStartPosition" of the
/// globals, as the game's camera advances them. Borrows the factory for its lifetime.
class BackgroundScene {
public:
    static constexpr int SortingLayer = -100;

    BackgroundScene(SpriteFactory& factory, int themeIndex);

    const BackgroundTheme& GetTheme() const { return *_theme; }
    /// Sets the camera's clear colour and ambient light to the theme's fog and ambient colours.
    void ApplyTo(Camera& camera) const;
    /// Adds the scenery as seen by `camera` at `timeSeconds` (the train's and wagons' motion).
    void Submit(DrawList& list, const Camera& camera, const ShaderGlobals& globals, float timeSeconds) const;

private:
    const BackgroundTheme* _theme;
    Sprite _sky, _ground, _lamp, _house, _wagon, _locomotive;
    Sprite _layers[BackgroundTheme::LayerCount];
};

}  // namespace Mirefold::Engine
