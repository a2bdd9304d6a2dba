#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/UITypes.h"

#include <string>
#include <string_view>

namespace Mirefold::Engine {
class SceneObject;
}

namespace Mirefold::Engine::UI {

class Canvas;
class Image;
class Label;
class RectTransform;

/// A root canvas object `name` (1920 × 1080 reference, fitting the width), drawn and hit at
/// `sortingOrder` among canvases; a root of the active scene, or a child of `parent` (which must
/// not be an interface element).
Canvas& CreateCanvas(std::string name, int sortingOrder = 0, SceneObject* parent = nullptr);
/// A new element `name` under `parent` (an element, or a canvas's object), last among its
/// siblings; centred, 100 × 100. A name its siblings already use gets "#2", "#3"... appended.
RectTransform& CreateElement(RectTransform& parent, std::string name);
/// An element with a picture (a flat colour without one).
Image& AddImage(RectTransform& element, Sprite sprite = {}, Color color = Color::White());
/// An element with text.
Label& AddLabel(RectTransform& element, std::string_view text, float fontSize = 32,
                FontFace face = FontFace::Regular, Alignment alignment = Alignment::MiddleCenter,
                Color color = Color::White());

}  // namespace Mirefold::Engine::UI
