#include "Scenes/RunOverlay.h"

#include "Scenes/RunDirector.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/TextLabel.h"

namespace Mirefold::Kavo2::Scenes {

namespace {

constexpr float MarginPixels = 18.0f;

}  // namespace

void RunOverlay::LateUpdate() {
    _text = director ? director->GetText() : std::string();
    if (!label) return;
    label->text = _text;
    Place();
}

void RunOverlay::Place() {
    const Engine::CameraComponent* camera = Engine::CameraComponent::GetMain();
    if (!camera) return;
    // Pinned to the screen's top-left corner, on the street's plane, one texture pixel per screen pixel.
    // Screen points count from the bottom-left corner.
    const float top = static_cast<float>(camera->GetPixelHeight()) - MarginPixels;
    const Engine::Vector3 corner = camera->ScreenToWorldOnPlane({MarginPixels, top}, 0.0f);
    const Engine::Vector3 next = camera->ScreenToWorldOnPlane({MarginPixels + 100.0f, top}, 0.0f);
    const float unitsPer100Pixels = next.x - corner.x;
    if (unitsPer100Pixels > 0.0f) label->pixelsPerUnit = 10000.0f / (unitsPer100Pixels * 100.0f);
    label->GetTransform().SetPosition({corner.x, corner.y, 0.0f});
    // Square to the screen while the view tilts.
    label->GetTransform().SetRotation(camera->GetTransform().GetRotation());
}

}  // namespace Mirefold::Kavo2::Scenes
