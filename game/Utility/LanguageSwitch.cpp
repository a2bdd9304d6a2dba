/*
 * Loads the new language first, then walks the object tree under each root canvas and rewrites its
 * labels, using the old terms to recognise what each label shows.
 */
#include "Utility/LanguageSwitch.h"

#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/UISystem.h"

#include <utility>

namespace Mirefold::Utilities {

namespace {

void Retranslate(Engine::SceneObject& object, const Language::Terms& previous) {
    for (auto* label : object.GetComponents<Engine::UI::Label>())
        label->SetText(Language::Retranslate(label->GetText(), previous));
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        if (Engine::SceneObject* child = object.GetChild(i)) Retranslate(*child, previous);
    }
}

}  // namespace

bool SwitchLanguage(std::string_view code, const std::filesystem::path& localizationFolder) {
    // A copy is required: GetTerms returns a reference into the live table, which SetLanguage
    // replaces, and the old terms are needed afterwards to match the labels.
    Language::Terms previous = Language::GetTerms();
    if (!Language::SetLanguage(code, localizationFolder)) return false;
    Engine::UI::UISystem* system = Engine::UI::UISystem::Find();
    if (!system) return true;
    for (Engine::UI::Canvas* canvas : system->GetAllCanvases()) {
        // Nested canvases are reached through their root's elements.
        if (canvas && canvas->IsRoot()) Retranslate(*canvas->GetSceneObject(), previous);
    }
    return true;
}

}  // namespace Mirefold::Utilities
