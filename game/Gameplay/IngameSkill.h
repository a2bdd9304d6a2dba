#pragma once

#include "engine/Core/Subscriptions.h"

#include <cstdint>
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
/// `GameOver`; not a scene component. A portal hit can end the run inside one of this object's
/// handlers; the owner may dispose and delete it there, the handler stops touching it.
class IngameSkill {
public:
    /// Keeps `settings` (shared, read only), subscribes and announces the skill: its id on
    /// "Gameplay_OnSkillInitialized", then its full counter on its fill channel. Needs the event
    /// bus; throws std::invalid_argument for null settings.
    explicit IngameSkill(std::shared_ptr<const RemoteSettings::SkillSettings> settings);
    /// Disposes when not done yet.
    virtual ~IngameSkill();
    IngameSkill(const IngameSkill&) = delete;
    IngameSkill& operator=(const IngameSkill&) = delete;

    /// Removes both subscriptions; buffs are left as they are. A second call does nothing.
    void Dispose();

    /// Fires: starts the duration and grants the buffs (when there is a duration), restarts the
    /// count, announces the activation and the skill's hit, and counts one spell cast. When a
    /// listener of the activation (the HUD's direct skill view) announces the hit itself, the skill
    /// sends none of its own: a firing strikes once.
    virtual void Activate();
    /// Ends the duration: restarts the count, takes the buffs back and announces the end.
    virtual void DurationExpired();

    const RemoteSettings::SkillSettings& GetSettings() const { return *_settings; }
    /// Portal hits counted in the current phase.
    float GetCurrentFill() const { return _currentFill; }
    bool IsActive() const { return _isActive; }
    bool IsDisposed() const { return _disposed; }

private:
    void GainFill(bool crit);
    void OnSkillHit();
    /// Portal hits still needed: to fire, or to the end of the duration.
    int GetRemainingHits() const;

    std::shared_ptr<const RemoteSettings::SkillSettings> _settings;
    std::string _fillChannel;
    std::string _activatedChannel;
    std::string _hitChannel;
    std::string _deactivatedChannel;
    float _currentFill = 0.0f;
    bool _isActive = false;
    /// Hits heard on the skill's hit channel, from whatever sender.
    std::uint64_t _hitCount = 0;
    bool _disposed = false;
    Engine::Subscriptions _subscriptions;  // until `Dispose`
    /// Cleared by the destructor: a handler that notifies holds a copy to learn whether a
    /// listener deleted this skill meanwhile (the run ends inside a winning hit).
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirefold::Kavo2::Gameplay
