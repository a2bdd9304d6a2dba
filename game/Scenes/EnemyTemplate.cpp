/*
 * Registers the enemy builder under its template path and, when that builder runs, assembles one
 * enemy on the given root. The behaviour is added first, then the shared figure, then the hit mark
 * with its glyphs and arrow, then the landing dust. Each part made here is handed to the behaviour
 * as a raw pointer, so those pointers hold only while the tree under the root lives. The glyphs,
 * the arrow and the dust all start switched off.
 */
#include "Scenes/EnemyTemplate.h"

#include "Gameplay/Enemy.h"
#include "Scenes/FigureTemplate.h"
#include "Utility/EnumText.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SpriteRenderer.h"

#include <string>
#include <utility>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

ParticleSettings LandDust() {
    ParticleSettings settings;
    settings.duration = 0.2f;
    settings.lifetimeMin = 0.4f;
    settings.lifetimeMax = 0.9f;
    settings.speedMin = 1.0f;
    settings.speedMax = 4.0f;
    settings.gravity = {0.0f, -1.5f};
    settings.sizeMin = 0.25f;
    settings.sizeMax = 0.6f;
    settings.startColor = Color{0.55f, 0.52f, 0.5f, 0.6f};
    // All 40 particles leave at time 0 and none lives longer than 0.9 s, so the dust is gone
    // within a second although the system's duration is 0.2 s.
    settings.bursts = {{0.0f, 40}};
    return settings;
}

}  // namespace

void EnemyTemplate::Register() {
    Templates::Register(std::string(Path), &EnemyTemplate::Build);
}

void EnemyTemplate::Build(SceneObject& root) {
    using Enums::HitReactionType;
    // The behaviour has to exist before the figure is built, because FigureTemplate::Build fills
    // in the fields of the character it is given.
    auto& enemy = root.AddComponent<Gameplay::Enemy>();
    FigureTemplate::Build(root, enemy);

    SceneObject& mark = root.CreateChild("HitMark");
    auto& markSr = mark.AddComponent<SpriteRenderer>("Gameplay/HitMark");
    markSr.size = {0.22f, 0.22f};
    enemy.hitMarkSize = markSr.size;
    // A special kind's mark is larger, so that its glyph reads at a glance on a phone.
    enemy.hitMarkGlyphSize = {0.4f, 0.4f};
    markSr.color = Color::Black();
    markSr.sortingOrder = 40;
    enemy.hitMarkSr = &markSr;
    enemy.hitMarkOffset = {0.0f, MarkHeight, 0.0f};

    // One glyph per special kind on the mark, so that the kind reads without its colour.
    for (const auto& [kind, picture] : {std::pair{HitReactionType::Dodge, "Gameplay/MarkDodge"},
                                        std::pair{HitReactionType::JumpBehind, "Gameplay/MarkJump"},
                                        std::pair{HitReactionType::BossReaction, "Gameplay/MarkBoss"}}) {
        SceneObject& glyph =
            mark.CreateChild(std::string("Glyph") + std::string(Utilities::EnumToString(kind)));
        auto& glyphSr = glyph.AddComponent<SpriteRenderer>(picture);
        glyphSr.size = {0.3f, 0.3f};
        glyphSr.color = Color::White();
        glyphSr.sortingOrder = 41;
        glyphSr.SetEnabled(false);
        // The kind's numeric value is the index, so the array must reach the largest of the three;
        // entries for other kinds are not touched here.
        enemy.hitMarkGlyphSrs[static_cast<std::size_t>(kind)] = &glyphSr;
    }

    SceneObject& arrow = mark.CreateChild("Arrow");
    arrow.GetTransform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    auto& arrowSr = arrow.AddComponent<SpriteRenderer>("Gameplay/Arrow");
    arrowSr.size = {0.36f, 0.48f};
    arrowSr.color = Color{1.0f, 0.85f, 0.2f, 1.0f};
    arrowSr.sortingOrder = 41;
    enemy.hitMarkArrowSr = &arrowSr;
    // The arrow's whole object is switched off, whereas a glyph has only its renderer disabled;
    // showing either one needs the matching call.
    arrow.SetActive(false);

    SceneObject& land = root.CreateChild("LandEffect");
    auto& dust = land.AddComponent<ParticleSystemComponent>(LandDust());
    dust.playOnEnable = true;
    enemy.landEffect = &land;
    // With playOnEnable set and the object inactive, activating landEffect is what starts the
    // burst.
    land.SetActive(false);
}

}  // namespace Mirefold::Kavo2::Scenes
