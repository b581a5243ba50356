/*
 * Answers from one process-wide flag: offline gives not reachable, otherwise local network; the
 * carrier value is never returned.
 */
#include "platform/ads/Reachability.h"

namespace platform {
namespace {
bool g_offline = false;
}

NetworkReachability InternetReachability() {
    return g_offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void SetSimulatedOffline(bool offline) { g_offline = offline; }

}  // namespace platform
