#include "Gameplay/IngameSkill.h"

#include "RemoteSettings/SkillSettings.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the skill is being built.
IngameSkill::IngameSkill(std::shared_ptr<const RemoteSettings::SkillSettings> settings) : _settings(std::move(settings)) {}
IngameSkill::~IngameSkill() = default;
void IngameSkill::Dispose() {}
void IngameSkill::Activate() {}
void IngameSkill::DurationExpired() {}

}  // namespace Mirefold::Kavo2::Gameplay
