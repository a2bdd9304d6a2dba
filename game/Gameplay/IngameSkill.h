#pragma once

#include <memory>
#include <string>

namespace Mirefold::Kavo2::RemoteSettings {
struct SkillSettings;
}

namespace Mirefold::Kavo2::Gameplay {

/// The equipped cape's skill during one run: charges by one per portal hit, fires when the charge
/// reaches `fillRequirement` (a hit of `powerMultiplier` × power on the portal) and, with a
/// `duration`, grants its buffs for that many further portal hits. Every event goes on the skill's
/// own channel: the identifier followed by the skill's id. Created at `Started`, disposed at
/// `GameOver`; not a scene component.
class IngameSkill {
public:
    /// Subscribes and announces the skill (its counter starts full).
    explicit IngameSkill(std::shared_ptr<const RemoteSettings::SkillSettings> settings);
    /// Disposes when not done yet.
    virtual ~IngameSkill();
    IngameSkill(const IngameSkill&) = delete;
    IngameSkill& operator=(const IngameSkill&) = delete;

    /// Removes both subscriptions; buffs are left as they are.
    void Dispose();

    virtual void Activate();
    virtual void DurationExpired();

    const RemoteSettings::SkillSettings& GetSettings() const { return *_settings; }
    float GetCurrentFill() const { return _currentFill; }
    bool IsActive() const { return _isActive; }

private:
    void GainFill(bool crit);
    void OnSkillHit();

    std::shared_ptr<const RemoteSettings::SkillSettings> _settings;
    std::string _fillChannel;
    std::string _activatedChannel;
    std::string _hitChannel;
    std::string _deactivatedChannel;
    float _currentFill = 0.0f;
    bool _isActive = false;
    bool _disposed = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
