/*
 * Answers reachability from one process-wide flag, initially online, without probing any network.
 */
#include "engine/Services/Reachability.h"

namespace Mirefold::Engine {

namespace {
bool offlineFlag = false;
}

bool Reachability::IsReachable() {
    return !offlineFlag;
}

void Reachability::SetOffline(bool offline) {
    offlineFlag = offline;
}

}  // namespace Mirefold::Engine
