#pragma once

#include <string_view>

namespace Mirefold::Kavo2::App {

/// The one place where the game makes the resource paths its content names resolve. Templates:
/// the ragdoll, every cape of the item settings and the street sceneries are registered with the
/// current engine context. Resolvers (with `ResourceManager`): pictures are the sprite factory's
/// recipes, sounds are recipe files or sound settings, templates are the engine context's registered
/// templates, materials are the street grounds. Start-up and the content checks both call this.
class GameResources {
public:
    /// `RegisterTemplates` and then `RegisterResolvers`. Call at start-up, after the content folder
    /// is set and the remote overrides are applied (the capes come from the item settings), with the
    /// engine context alive. Calling it again changes nothing (tests call it after a reset).
    static void Register();
    /// Registers (or replaces) the game's templates in the current engine context.
    static void RegisterTemplates();
    /// Adds one resolver per kind to `ResourceManager`; ones already registered are not added again.
    static void RegisterResolvers();

    /// Whether the sprite factory has a recipe for `path` (so it is not drawn as the checker).
    static bool IsPicture(std::string_view path);
    /// Whether `path` is "SFX/<id>" with a recipe file "SFX/<id>.json" or sound settings
    /// "SFX/Settings/<id>" in the content folder; <id> is a plain name (letters, digits, '_', '-').
    static bool IsSound(std::string_view path);
    /// Whether a template is registered under `path` in the current engine context (false without
    /// one).
    static bool IsTemplate(std::string_view path);
    /// Whether `path` is the ground material of a street theme ("Materials/Stage<n>Ground") whose
    /// picture has a recipe.
    static bool IsMaterial(std::string_view path);
};

}  // namespace Mirefold::Kavo2::App
