// Compiled, never linked, by the test command: KAVO2_CHECK picks one use of the bus with the
// catalogue's typed ids. Case 0 is right and must compile; every other case gets a payload type
// wrong and must fail with the bus's own message (see tests/CMakeLists.txt).
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"

#include <string>

namespace {

using Mirefold::Kavo2::Gameplay::Enemy;
using Mirefold::ObserverSystem::Handler;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::ObserverSystem::ObserverService;

struct Listener {
    void OnSide(int) {}
    void OnFlag(bool) {}
    void OnJumped(Enemy*, int) {}
    void OnJumpedFromAConstEnemy(const Enemy*, int) {}
    void OnSound(const std::string&) {}
};

}  // namespace

void UseTheBus(ObserverService& bus, Listener& listener, Enemy* enemy) {
#if KAVO2_CHECK == 0
    bus.Subscribe<&Listener::OnSide>(ObserverEvent::Input, &listener);
    bus.Subscribe<&Listener::OnJumped>(ObserverEvent::Gameplay::OnEnemyJumped, &listener);
    bus.Subscribe<&Listener::OnSound>(ObserverEvent::Sound::OnPlaySound, &listener);
    bus.Subscribe(ObserverEvent::Input, Handler<int>::Bind(&listener, 1, [](int) {}));
    bus.Notify(ObserverEvent::Input, 1);
    bus.Notify(ObserverEvent::Gameplay::OnEnemyJumped, enemy, -1);
    bus.Notify(ObserverEvent::Sound::OnPlaySound, "Revive");
    bus.Notify(ObserverEvent::Gameplay::OnPortalHpChanged, 1.0, 2.0);
    bus.Unsubscribe<&Listener::OnSide>(ObserverEvent::Input, &listener);
    // Composed identifiers go as text and are checked when the game runs.
    bus.Subscribe<&Listener::OnFlag>(ObserverEvent::Gameplay::OnSkillActivatedFor("Meteor"), &listener);
#elif KAVO2_CHECK == 1  // a handler of another type
    bus.Subscribe<&Listener::OnFlag>(ObserverEvent::Input, &listener);
#elif KAVO2_CHECK == 2  // a handler for a const enemy, where the event sends the enemy itself
    bus.Subscribe<&Listener::OnJumpedFromAConstEnemy>(ObserverEvent::Gameplay::OnEnemyJumped, &listener);
#elif KAVO2_CHECK == 3  // a handler built for another type
    bus.Subscribe(ObserverEvent::Input, Handler<bool>::Bind(&listener, 1, [](bool) {}));
#elif KAVO2_CHECK == 4  // a value of another type
    bus.Notify(ObserverEvent::Input, true);
#elif KAVO2_CHECK == 5  // a value missing
    bus.Notify(ObserverEvent::Gameplay::OnEnemyJumped, enemy);
#elif KAVO2_CHECK == 6  // single precision where the event carries double
    bus.Notify(ObserverEvent::Gameplay::OnPortalHpChanged, 1.0f, 2.0f);
#elif KAVO2_CHECK == 7  // unsubscribing a handler of another type
    bus.Unsubscribe<&Listener::OnFlag>(ObserverEvent::Input, &listener);
#endif
    (void)bus;
    (void)listener;
    (void)enemy;
}
