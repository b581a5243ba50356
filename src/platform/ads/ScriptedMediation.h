/*
 * Each override appends its own name, with the ad unit where it takes one, to a single log in call
 * order; some also keep the last argument or update a set. Loading does not make a unit ready: the
 * test inserts it into a ready set itself, and showing the unit takes it out again.
 */
#pragma once
// A mediation for tests: records every call and raises nothing by itself. Tests mark units
// ready and raise the events by hand.
#include <set>
#include <string>
#include <vector>
#include "platform/ads/AdMediation.h"

namespace platform {

class ScriptedMediation : public AdMediation {
public:
    std::string sdkKey, userId;
    int initializeCalls = 0;
    std::vector<std::string> calls;  // "LoadRewarded <unit>", "ShowRewarded <unit>", ...
    std::set<std::string> readyRewarded, readyInterstitial;
    std::set<std::string> visibleBanners;
    Color bannerColor{0, 0, 0, 0};

    // Needs the full entry, such as "LoadRewarded unit1"; plain "LoadRewarded" gives 0.
    size_t Count(const std::string& call) const;

    void SetSdkKey(const std::string& key) override { sdkKey = key; calls.push_back("SetSdkKey"); }
    void SetUserId(const std::string& id) override { userId = id; calls.push_back("SetUserId"); }
    void Initialize() override { ++initializeCalls; calls.push_back("Initialize"); }
    // The position is left out of the log.
    void CreateBanner(const std::string& unit, BannerPosition) override { calls.push_back("CreateBanner " + unit); }
    void SetBannerBackgroundColor(const std::string& unit, Color c) override {
        bannerColor = c;
        calls.push_back("SetBannerBackgroundColor " + unit);
    }
    // Works without an earlier CreateBanner; showing twice leaves one set entry but two log lines.
    void ShowBanner(const std::string& unit) override { visibleBanners.insert(unit); calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { visibleBanners.erase(unit); calls.push_back("HideBanner " + unit); }
    void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
    void LoadRewarded(const std::string& unit) override { calls.push_back("LoadRewarded " + unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return readyInterstitial.count(unit) != 0; }
    bool IsRewardedReady(const std::string& unit) const override { return readyRewarded.count(unit) != 0; }
    // Logged even if the unit was not ready, since erasing an absent entry does nothing.
    void ShowInterstitial(const std::string& unit) override {
        readyInterstitial.erase(unit);
        calls.push_back("ShowInterstitial " + unit);
    }
    void ShowRewarded(const std::string& unit) override {
        readyRewarded.erase(unit);
        calls.push_back("ShowRewarded " + unit);
    }
};

}  // namespace platform
