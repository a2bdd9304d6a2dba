#pragma once

namespace Mirefold::Engine {

/// Network reachability as the game sees it. On the desktop the network is taken as reachable;
/// `--offline` (and tests) switch it off to simulate a device without a connection.
class Reachability {
public:
    /// True unless no network is reachable.
    static bool IsReachable();
    /// Simulates a device without network (true) or restores the normal answer (false).
    static void SetOffline(bool offline);
};

}  // namespace Mirefold::Engine
