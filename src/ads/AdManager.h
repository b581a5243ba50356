#pragma once
// The game's ad service: initialises the mediation, keeps one rewarded and one interstitial
// advertisement loaded (retrying failed loads with a growing delay), creates the banner, and
// shows a rewarded advertisement on request, paying through the game manager.
#include <cstdint>
#include <functional>
#include <string>
#include "platform/ads/AdMediation.h"
#include "platform/core/Engine.h"

namespace hexfall {

class AdManager : public platform::Behaviour {
public:
    static AdManager* instance() { return current; }

    // What the game does when a rewarded advertisement pays, or when there is none to show;
    // handed in by the scene.
    std::function<void()> onRewardEarned;
    std::function<void()> onNoAdToShow;
    std::string interAdID;
    std::string bannerinterAdID;
    std::string rewardAdID;
    int32_t retryAttempt = 0;

    // Set by the scene before creation: the mediation and the account's SDK key.
    platform::AdMediation* mediation = nullptr;
    std::string sdkKey;
    static constexpr const char* kUserId = "USER_ID";

    void ShowRewardedAd();
    // The run's intents about advertisements: paid, closed, failed.
    bool OnPress(std::string_view control);
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void InitializeAds();
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void LoadRewardedAd();
    void LoadInterstitial();

    // Held while an advertisement is on screen: from the show until it is hidden or fails to
    // display. The game stands still under it, "Reward earned!" included.
    static constexpr const char* kHold = "advertisement";

    // Seconds until the next retry after `failures` loads failed in a row.
    static float RetryDelay(int32_t failures);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    static inline AdManager* current = nullptr;

private:
    void RetryLater(void (AdManager::*load)(), const char* name);
};

}  // namespace hexfall
