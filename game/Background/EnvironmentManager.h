#pragma once

#include "Extensions/Singleton.h"
#include "engine/Core/Handle.h"
#include "engine/Core/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
class CameraComponent;
class SpriteRenderer;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Background {

class QuadRenderer;

/// Picks the scenery of the current chapter: one of eight visual themes (chapters n, n + 8, …
/// share theme n), each a settings record at "RemoteConfigSettings/StageVisuals/Stage{n}VisualSettings"
/// naming its background template, ground material, fog and ambient colours. The scenery is
/// chosen again each time the main menu fades in. A single-instance service of the main scene.
class EnvironmentManager final : public Extensions::Singleton<EnvironmentManager> {
public:
    static constexpr int ThemeCount = 8;

    /// Scene data: the parent of the chapter's background object (null: this object).
    Engine::Handle<Engine::SceneObject> backgroundParent;
    /// Scene data: the fog over the sky, tinted with the theme's fog colour.
    Engine::Handle<Engine::SpriteRenderer> skyFog;
    /// Scene data: the ground pieces, given the theme's ground material.
    std::vector<Engine::Handle<QuadRenderer>> grounds;
    /// Scene data, optional: the street below the ground's picture, down past any tilt of the view;
    /// it takes the colour of the ground's lowest row.
    Engine::Handle<Engine::SpriteRenderer> groundFill;

    /// Shows theme `index` mod 8 unless it is already shown (`force` rebuilds it anyway). A
    /// missing theme record falls back to theme 0; without that too nothing changes.
    void SetBackground(int index, bool force);
    /// The current chapter's theme (chapter 0 before a save is loaded).
    void SetBackground();

    /// The theme shown, or -1 before the first `SetBackground`.
    int GetCurrentBackgroundIndex() const { return _currentBgIndex; }
    /// The background object shown (absent when the theme has none).
    Engine::Handle<Engine::SceneObject> GetCurrentBackground() const { return _currentBgGo; }

    /// The settings path of theme `index` (0 … 7).
    static std::string GetVisualSettingsPath(int index);
    /// The template path of theme `index`'s scenery: "Backgrounds/Stage{n}Background".
    static std::string GetBackgroundTemplatePath(int index);
    /// The ground material path of theme `index`: "Materials/Stage{n}Ground".
    static std::string GetGroundMaterialPath(int index);
    /// The picture a ground material paints with ("Background/<n>/Ground"); empty for a path that
    /// is no ground material.
    static std::string GetGroundMaterialPicture(std::string_view materialPath);

    void OnEnable() override;
    /// "OnMetaStateBegin_FadingInToMainMenu": the current chapter's theme.
    void OnFadingInToMainMenu() { SetBackground(); }

protected:
    /// Finds the main camera.
    void Initialize() override;

private:
    Engine::Handle<Engine::CameraComponent> _mainCam;
    Engine::Handle<Engine::SceneObject> _currentBgGo;
    int _currentBgIndex = -1;
};

}  // namespace Mirefold::Kavo2::Background
