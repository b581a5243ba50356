#include "ads/AdManager.h"
#include <algorithm>
#include <cmath>
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"

namespace hexfall {

float AdManager::RetryDelay(int32_t failures) {
    return float(std::pow(2.0, double(std::min<int32_t>(6, failures))));
}

void AdManager::OnCreate() {
    if (!_instance || _instance->object().destroyed()) _instance = this;
    else if (_instance != this) object().engine().Destroy(&object());
    if (_mediation) {
        _mediation->sdkInitialized.Add([](const platform::SdkConfiguration&) {});
        _mediation->SetSdkKey(sdkKey);
        _mediation->SetUserId(kUserId);
        _mediation->Initialize();
    }
    _gameManagerRef = GameManager::instance();
}

void AdManager::OnFirstFrame() {
    // Loads go out a second into the run whether or not the SDK has reported in; an early
    // load fails and falls into the retry.
    Invoke(&AdManager::InitializeAds, "InitializeAds", 1.0f);
    _gameManagerRef = GameManager::instance();
}

void AdManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void AdManager::InitializeAds() {
    if (!_mediation) return;
    _mediation->sdkInitialized.Add([](const platform::SdkConfiguration&) {});
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdManager::InitializeBannerAds() {
    _mediation->CreateBanner(bannerinterAdID, platform::BannerPosition::BottomCenter);
    _mediation->SetBannerBackgroundColor(bannerinterAdID, platform::Color{0, 0, 0, 1});
    auto& b = _mediation->banner;
    b.loaded.Add([](const std::string&, const platform::AdInfo&) {});
    b.loadFailed.Add([](const std::string&, const platform::AdErrorInfo&) {});
    b.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    b.revenuePaid.Add([](const std::string&, const platform::AdInfo&) {});
    b.expanded.Add([](const std::string&, const platform::AdInfo&) {});
    b.collapsed.Add([](const std::string&, const platform::AdInfo&) {});
}

void AdManager::InitializeInterstitialAds() {
    auto& e = _mediation->interstitial;
    e.loaded.Add([this](const std::string&, const platform::AdInfo&) { retryAttempt = 0; });
    e.loadFailed.Add([this](const std::string&, const platform::AdErrorInfo&) {
        RetryLater(&AdManager::LoadInterstitial, "LoadInterstitial");
    });
    e.displayed.Add([](const std::string&, const platform::AdInfo&) {});
    e.displayFailed.Add([this](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) { LoadInterstitial(); });
    e.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    e.hidden.Add([this](const std::string&, const platform::AdInfo&) { LoadInterstitial(); });
    LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
    auto& e = _mediation->rewarded;
    e.loaded.Add([this](const std::string&, const platform::AdInfo&) { retryAttempt = 0; });
    e.loadFailed.Add([this](const std::string&, const platform::AdErrorInfo&) {
        RetryLater(&AdManager::LoadRewardedAd, "LoadRewardedAd");
    });
    e.displayed.Add([](const std::string&, const platform::AdInfo&) {});
    e.displayFailed.Add([this](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) {
        _rewardedShowing = false;
        LoadRewardedAd();
    });
    e.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    e.hidden.Add([this](const std::string&, const platform::AdInfo&) {
        _rewardedShowing = false;
        LoadRewardedAd();
    });
    e.rewardReceived.Add([this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
        if (!_gameManagerRef) _gameManagerRef = GameManager::instance();
        if (_gameManagerRef) _gameManagerRef->GiveAdReward();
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
    if (_mediation) _mediation->LoadRewarded(rewardAdID);
}

void AdManager::LoadInterstitial() {
    if (_mediation) _mediation->LoadInterstitial(interAdID);
}

void AdManager::ShowRewardedAd() {
    if (_mediation && _mediation->IsRewardedReady(rewardAdID)) {
        _rewardedShowing = true;
        ++_rewardedShown;
        _mediation->ShowRewarded(rewardAdID);
        return;
    }
    if (auto* gm = GameManager::instance()) gm->NoAdsToShow();
}

void AdManager::ShowInterstitial() {
    if (_mediation && _mediation->IsInterstitialReady(interAdID)) _mediation->ShowInterstitial(interAdID);
}

void AdManager::ShowBanner() {
    if (_mediation) _mediation->ShowBanner(bannerinterAdID);
}

void AdManager::HideBanner() {
    if (_mediation) _mediation->HideBanner(bannerinterAdID);
}

}  // namespace hexfall
