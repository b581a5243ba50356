#pragma once
// The ad service's settings from content/ads.toml: the publisher's account data (SDK key and
// ad unit identifiers, checked for their shape) and the simulated mediation's behaviour.
// A broken file throws platform::ContentError naming the file, the line and the key.
#include <string>
#include "platform/ads/SimulatedMediation.h"
#include "platform/core/Content.h"

namespace hexfall {

struct AdsAccount {
    std::string sdkKey;
    std::string interAdID;
    std::string bannerinterAdID;
    std::string rewardAdID;
};

struct AdsContent {
    AdsAccount account;
    platform::SimulatedAdSettings simulation;
};

bool IsValidSdkKey(const std::string& key);      // 86 of [A-Za-z0-9_-]
bool IsValidAdUnitId(const std::string& id);     // 16 lower-case hex digits

AdsContent ParseAdsContent(const platform::ContentTable& root);
AdsContent LoadAdsContent(const std::string& relativePath = "ads.toml");

}  // namespace hexfall
