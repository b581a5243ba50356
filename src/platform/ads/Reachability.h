#pragma once
// How the device reaches the internet. Desktop builds have no radio to ask: the answer is the
// simulated mediation's offline setting.
namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability InternetReachability();
void SetSimulatedOffline(bool offline);

}  // namespace platform
