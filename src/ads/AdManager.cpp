/*
 * Keeps advertisements loaded and carries what happens to them into the game's run. A second after
 * the first frame the handlers are attached and the first loads go out; a failed load comes back
 * through RetryLater. A show takes the kHold hold, and the mediation's later callbacks only press
 * an intent. OnPress, called at a step, then pays the reward, or releases the hold and loads the
 * next advertisement. Rewarded and interstitial loads share the counter retryAttempt, so a success
 * of either one resets the delay for both.
 */
#include "ads/AdManager.h"
#include <algorithm>
#include <cmath>
#include "platform/core/SceneObject.h"

namespace hexfall {

float AdManager::RetryDelay(int32_t failures) {
    // The clamp bounds the wait and keeps the shift in range: 1 failure gives 2 seconds, 3 give 8,
    // and 6 or more stay at 64.
    return float(1 << std::clamp<int32_t>(failures, 0, 6));
}

namespace {
// What the advertisement did, as the run's intents: the mediation tells between steps, the
// run acts at the next one, and a replay does the same from the record.
constexpr const char* kRewardedClosed = "rewarded ad closed";
constexpr const char* kRewardedFailed = "rewarded ad failed";
constexpr const char* kRewardedPaid = "rewarded ad paid";
// Names a question ShowRewardedAd puts to the intents, not a control: nothing presses it and
// OnPress has no branch for it. The interstitial's ready name works the same way.
constexpr const char* kRewardedReady = "rewarded ad ready";
constexpr const char* kInterstitialClosed = "interstitial ad closed";
constexpr const char* kInterstitialReady = "interstitial ad ready";

void Press(const char* control) { platform::Time::intents().Press(control); }
}  // namespace

void AdManager::OnCreate() {
    // The first live manager becomes the shared instance; one whose object is already destroyed is
    // replaced, and a later duplicate gives way.
    if (!current || current->object().destroyed()) current = this;
    else if (current != this) object().engine().Destroy(&object());
    // Registered even without a mediation, so recorded intents still reach OnPress.
    object().engine().intents().AddHandler([this](std::string_view control) { return OnPress(control); });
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
    // A duplicate going away must not clear the pointer to the manager that stays.
    if (current == this) current = nullptr;
}

void AdManager::InitializeAds() {
    // The three set-up methods below use the mediation unchecked and rely on this test.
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
    // Handlers go on before the first load, so its result cannot arrive with nobody listening.
    auto& e = mediation->interstitial;
    e.loaded.Add([this](const std::string&, const platform::AdInfo&) { retryAttempt = 0; });
    e.loadFailed.Add([this](const std::string&, const platform::AdErrorInfo&) {
        RetryLater(&AdManager::LoadInterstitial, "LoadInterstitial");
    });
    e.displayed.Add([](const std::string&, const platform::AdInfo&) {});
    e.displayFailed.Add([](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) {
        // An advertisement that could not be shown ends like a closed one: the hold taken at the
        // show must be released and another load started.
        Press(kInterstitialClosed);
    });
    e.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    e.hidden.Add([](const std::string&, const platform::AdInfo&) { Press(kInterstitialClosed); });
    LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
    auto& e = mediation->rewarded;
    e.loaded.Add([this](const std::string&, const platform::AdInfo&) { retryAttempt = 0; });
    e.loadFailed.Add([this](const std::string&, const platform::AdErrorInfo&) {
        RetryLater(&AdManager::LoadRewardedAd, "LoadRewardedAd");
    });
    e.displayed.Add([](const std::string&, const platform::AdInfo&) {});
    e.displayFailed.Add([](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) {
        // A separate intent from closing, though OnPress treats the two alike; without it the game
        // would stay held after a failed display.
        Press(kRewardedFailed);
    });
    e.clicked.Add([](const std::string&, const platform::AdInfo&) {});
    e.hidden.Add([](const std::string&, const platform::AdInfo&) { Press(kRewardedClosed); });
    e.rewardReceived.Add([](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
        // Payment only reports the reward. The hold stays until the closed intent arrives.
        Press(kRewardedPaid);
    });
    e.revenuePaid.Add([](const std::string&, const platform::AdInfo&) {});
    LoadRewardedAd();
}

// Scaled time on purpose: no retry while the game is frozen; it goes out once play resumes.
void AdManager::RetryLater(void (AdManager::*load)(), const char* name) {
    // Counted before the delay is worked out, so the first retry waits 2 seconds, the second 4,
    // the third 8.
    retryAttempt += 1;
    Invoke(load, name, RetryDelay(retryAttempt));
}

void AdManager::LoadRewardedAd() {
    // OnPress can lead here with no mediation set, so the test is needed here as well as in
    // InitializeAds.
    if (mediation) mediation->LoadRewarded(rewardAdID);
}

void AdManager::LoadInterstitial() {
    if (mediation) mediation->LoadInterstitial(interAdID);
}

// Returns true for the four controls it handles and false for others, which it leaves untouched.
bool AdManager::OnPress(std::string_view control) {
    if (control == kRewardedPaid) {
        if (onRewardEarned) onRewardEarned();
    } else if (control == kRewardedClosed || control == kRewardedFailed) {
        platform::Time::holds().Release(kHold);
        LoadRewardedAd();
    } else if (control == kInterstitialClosed) {
        platform::Time::holds().Release(kHold);
        LoadInterstitial();
    } else {
        return false;
    }
    return true;
}

// Whether an advertisement is ready is the world's answer, kept with the step; a replay shows
// none, its outcome comes from the record.
void AdManager::ShowRewardedAd() {
    auto& intents = platform::Time::intents();
    if (intents.Fact(kRewardedReady, [this] { return mediation && mediation->IsRewardedReady(rewardAdID); })) {
        // Taken in a replay too, since the recorded closed or failed intent will release it.
        platform::Time::holds().Take(kHold);
        // Outside a replay a true answer implies the mediation is set, so it needs no second null
        // test here.
        if (!intents.replaying()) mediation->ShowRewarded(rewardAdID);
        return;
    }
    if (onNoAdToShow) onNoAdToShow();
}

// Unlike the rewarded show, nothing is called back when no interstitial is ready: the game simply
// goes on without a hold.
void AdManager::ShowInterstitial() {
    auto& intents = platform::Time::intents();
    if (intents.Fact(kInterstitialReady, [this] { return mediation && mediation->IsInterstitialReady(interAdID); })) {
        platform::Time::holds().Take(kHold);
        if (!intents.replaying()) mediation->ShowInterstitial(interAdID);
    }
}

void AdManager::ShowBanner() {
    if (mediation) mediation->ShowBanner(bannerinterAdID);
}

void AdManager::HideBanner() {
    if (mediation) mediation->HideBanner(bannerinterAdID);
}

}  // namespace hexfall
