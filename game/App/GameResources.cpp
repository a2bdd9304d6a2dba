/*
 * Answers whether a resource path named by the game's content leads to something real, and
 * registers the templates behind part of those answers. Register fills the current engine context
 * with templates, then hands ResourceManager one static predicate per resource kind. Each
 * predicate asks a different source: sprite recipes, the content folder, the engine context or the
 * street grounds. They are evaluated at lookup time, so an answer follows the content root and
 * engine context current at that moment.
 */
#include "App/GameResources.h"

#include "Background/EnvironmentManager.h"
#include "Meta/ResourceManager.h"
#include "SFX/SfxSetting.h"
#include "Scenes/BackgroundTemplates.h"
#include "Scenes/CapeTemplate.h"
#include "Scenes/EffectTemplates.h"
#include "Scenes/EnemyTemplate.h"
#include "Scenes/HudTemplates.h"
#include "Scenes/InterfaceTemplates.h"
#include "Scenes/MenuScreenTemplates.h"
#include "Scenes/RagdollTemplate.h"
#include "engine/Art/SpriteFactory.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Templates.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace Mirefold::Kavo2::App {
namespace {

using Meta::ResourceManager;

/// A name that can only mean one file directly in its folder: no separators, dots or spaces.
bool IsPlainName(std::string_view name) {
    // The explicit ASCII ranges keep the result independent of the locale. An empty name is
    // refused separately, because all_of holds for an empty range.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

/// Recipes do not depend on a factory's state, only painting does: one shared answerer suffices.
const Engine::SpriteFactory& GetRecipes() {
    // Built on the first call and kept until the program ends.
    static const Engine::SpriteFactory factory;
    return factory;
}

}  // namespace

void GameResources::Register() {
    RegisterTemplates();
    RegisterResolvers();
}

void GameResources::RegisterTemplates() {
    Scenes::RagdollTemplate::Register();
    Scenes::EnemyTemplate::Register();
    Scenes::CapeTemplate::RegisterAll();
    Scenes::RegisterBackgroundTemplates();
    Scenes::EffectTemplates::Register();
    Scenes::InterfaceTemplates::Register();
    Scenes::MenuScreenTemplates::Register();
    Scenes::HudTemplates::Register();
}

void GameResources::RegisterResolvers() {
    ResourceManager::RegisterResolver(ResourceManager::Picture, &IsPicture);
    ResourceManager::RegisterResolver(ResourceManager::Sound, &IsSound);
    ResourceManager::RegisterResolver(ResourceManager::Template, &IsTemplate);
    ResourceManager::RegisterResolver(ResourceManager::Material, &IsMaterial);
}

bool GameResources::IsPicture(std::string_view path) {
    return GetRecipes().HasRecipe(path);
}

bool GameResources::IsSound(std::string_view path) {
    if (!path.starts_with(SFX::SfxSetting::ClipPrefix)) return false;
    const std::string id = SFX::SfxSetting::GetRecipeId(path);
    // The id becomes part of a file path below, so something like "../x" has to be refused before
    // the disk is touched.
    if (!IsPlainName(id)) return false;
    // With an error code, a failed disk query counts as "no such file" instead of throwing, and
    // the settings lookup still gets its turn.
    std::error_code error;
    if (std::filesystem::is_regular_file(ResourceManager::GetContentRoot() / "SFX" / (id + ".json"), error)) {
        return true;
    }
    return ResourceManager::GetTypeNameAt(SFX::SfxSetting::GetPath(id)) == "SfxSetting";
}

bool GameResources::IsTemplate(std::string_view path) {
    // The context test comes first so that the registry is not asked without an engine.
    return Engine::Engine::TryCurrent() != nullptr && Engine::Templates::IsRegistered(std::string(path));
}

bool GameResources::IsMaterial(std::string_view path) {
    // An empty picture name means that the path is no ground material.
    const std::string picture = Background::EnvironmentManager::GetGroundMaterialPicture(path);
    return !picture.empty() && IsPicture(picture);
}

}  // namespace Mirefold::Kavo2::App
