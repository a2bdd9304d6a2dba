/*
 * Builds interface objects by creating a scene object, attaching the components it needs and
 * setting their first values. Elements hang below a parent's scene object, while images and labels
 * are added to an element that already exists.
 */
#include "engine/UI/UIBuilder.h"

#include "engine/Core/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

namespace Mirefold::Engine::UI {

Canvas& CreateCanvas(std::string name, int sortingOrder, SceneObject* parent) {
    SceneObject& object = SceneObject::Create(std::move(name), parent);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

RectTransform& CreateElement(RectTransform& parent, std::string name) {
    // The parent's scene object is used unchecked, so the parent must already be attached to one.
    SceneObject& object = parent.GetSceneObject()->CreateChild(std::move(name));
    return object.AddComponent<RectTransform>();
}

// Does not look for a picture already on the element before adding one.
Image& AddImage(RectTransform& element, Sprite sprite, Color color) {
    Image& image = element.GetSceneObject()->AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    return image;
}

Label& AddLabel(RectTransform& element, std::string_view text, float fontSize, FontFace face,
                Alignment alignment, Color color) {
    Label& label = element.GetSceneObject()->AddComponent<Label>(text, fontSize);
    label.SetFace(face);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

}  // namespace Mirefold::Engine::UI
