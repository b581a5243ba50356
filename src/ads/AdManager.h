#pragma once
// The game's ad service: initialises the mediation, keeps one rewarded and one interstitial
// advertisement loaded (retrying failed loads with a growing delay), creates the banner, and
// shows a rewarded advertisement on request, paying through the game manager.
#include <cstdint>
#include <string>
#include "platform/ads/AdMediation.h"
#include "platform/core/Engine.h"

namespace hexfall {

class GameManager;

class AdManager : public platform::Behaviour {
public:
    static AdManager* instance() { return _instance; }

    GameManager* _gameManagerRef = nullptr;
    std::string interAdID;
    std::string bannerinterAdID;
    std::string rewardAdID;
    int32_t retryAttempt = 0;

    // Set by the scene before creation: the mediation and the account's SDK key.
    platform::AdMediation* _mediation = nullptr;
    std::string sdkKey;
    static constexpr const char* kUserId = "USER_ID";

    void ShowRewardedAd();
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void InitializeAds();
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void LoadRewardedAd();
    void LoadInterstitial();

    // A rewarded advertisement is on screen: from the show until it is hidden or fails to
    // display. The revive countdown holds meanwhile.
    bool RewardedAdShowing() const { return _rewardedShowing; }
    // Rewarded advertisements shown so far.
    uint32_t RewardedAdsShown() const { return _rewardedShown; }

    // Seconds until the next retry after `failures` loads failed in a row.
    static float RetryDelay(int32_t failures);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    static inline AdManager* _instance = nullptr;

private:
    bool _rewardedShowing = false;
    uint32_t _rewardedShown = 0;
    void RetryLater(void (AdManager::*load)(), const char* name);
};

}  // namespace hexfall
