#include "ads/AdManager.h"
#include <algorithm>
#include <cmath>
#include "platform/core/SceneObject.h"

namespace hexfall {

float AdManager::RetryDelay(int32_t failures) {
    return float(1 << std::clamp<int32_t>(failures, 0, 6));
}

void AdManager::OnCreate() {
    if (!current || current->object().destroyed()) current = this;
    else if (current != this) object().engine().Destroy(&object());
    if (mediation) {
        mediation->sdkInitialized.Add([](const platform::SdkConfiguration&) {});
        mediation->SetSdkKey(sdkKey);
        mediation->SetUserId(kUserId);
        mediation->Initialize();
    }
}

void AdManager::OnFirstFrame() {
    // Loads go out a second into the run whether or not the SDK has reported in; an early
    // load fails and falls into the retry.
    Invoke(&AdManager::InitializeAds, "InitializeAds", 1.0f);
}

void AdManager::OnDestroyed() {
    if (current == this) current = nullptr;
}

void AdManager::InitializeAds() {
    if (!mediation) return;
    mediation->sdkInitialized.Add([](const platform::SdkConfiguration&) {});
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdManager::InitializeBannerAds() {
    mediation->CreateBanner(bannerinterAdID, platform::BannerPosition::BottomCenter);
    mediation->SetBannerBackgroundColor(bannerinterAdID, platform::Color{0, 0, 0, 1});
    auto& b = mediation->banner;
    b.loaded.Add([](const std::string&, const platform::AdInfo&) {});
    b.loadFailed.Add([](const std::string&, const platform::AdErrorInfo&) {});
    b.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    b.revenuePaid.Add([](const std::string&, const platform::AdInfo&) {});
    b.expanded.Add([](const std::string&, const platform::AdInfo&) {});
    b.collapsed.Add([](const std::string&, const platform::AdInfo&) {});
}

void AdManager::InitializeInterstitialAds() {
    auto& e = mediation->interstitial;
    e.loaded.Add([this](const std::string&, const platform::AdInfo&) { retryAttempt = 0; });
    e.loadFailed.Add([this](const std::string&, const platform::AdErrorInfo&) {
        RetryLater(&AdManager::LoadInterstitial, "LoadInterstitial");
    });
    e.displayed.Add([](const std::string&, const platform::AdInfo&) {});
    e.displayFailed.Add([this](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) {
        platform::Time::holds().Release(kHold);
        LoadInterstitial();
    });
    e.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    e.hidden.Add([this](const std::string&, const platform::AdInfo&) {
        platform::Time::holds().Release(kHold);
        LoadInterstitial();
    });
    LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
    auto& e = mediation->rewarded;
    e.loaded.Add([this](const std::string&, const platform::AdInfo&) { retryAttempt = 0; });
    e.loadFailed.Add([this](const std::string&, const platform::AdErrorInfo&) {
        RetryLater(&AdManager::LoadRewardedAd, "LoadRewardedAd");
    });
    e.displayed.Add([](const std::string&, const platform::AdInfo&) {});
    e.displayFailed.Add([this](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) {
        platform::Time::holds().Release(kHold);
        LoadRewardedAd();
    });
    e.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    e.hidden.Add([this](const std::string&, const platform::AdInfo&) {
        platform::Time::holds().Release(kHold);
        LoadRewardedAd();
    });
    e.rewardReceived.Add([this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
        if (onRewardEarned) onRewardEarned();
    });
    e.revenuePaid.Add([](const std::string&, const platform::AdInfo&) {});
    LoadRewardedAd();
}

// Scaled time on purpose: no retry while the game is frozen; it goes out once play resumes.
void AdManager::RetryLater(void (AdManager::*load)(), const char* name) {
    retryAttempt += 1;
    Invoke(load, name, RetryDelay(retryAttempt));
}

void AdManager::LoadRewardedAd() {
    if (mediation) mediation->LoadRewarded(rewardAdID);
}

void AdManager::LoadInterstitial() {
    if (mediation) mediation->LoadInterstitial(interAdID);
}

void AdManager::ShowRewardedAd() {
    if (mediation && mediation->IsRewardedReady(rewardAdID)) {
        platform::Time::holds().Take(kHold);
        mediation->ShowRewarded(rewardAdID);
        return;
    }
    if (onNoAdToShow) onNoAdToShow();
}

void AdManager::ShowInterstitial() {
    if (mediation && mediation->IsInterstitialReady(interAdID)) {
        platform::Time::holds().Take(kHold);
        mediation->ShowInterstitial(interAdID);
    }
}

void AdManager::ShowBanner() {
    if (mediation) mediation->ShowBanner(bannerinterAdID);
}

void AdManager::HideBanner() {
    if (mediation) mediation->HideBanner(bannerinterAdID);
}

}  // namespace hexfall
