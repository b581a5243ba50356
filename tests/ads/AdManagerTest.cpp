/*
 * Runs AdManager against a scripted ad SDK and checks which calls reach it and when. The rig
 * connects the engine, the SDK, a GameManager and the AdManager, then steps one frame. Tests raise
 * SDK events by hand, step the engine, and count the recorded calls by name and ad id. Since ads
 * are initialised one second after that first frame, most tests begin with Run(1.05f).
 */
#include <gtest/gtest.h>
#include <cmath>
#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "platform/ads/Reachability.h"
#include "platform/ads/ScriptedMediation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hexfall::test {
namespace {

constexpr float kFrame = 1.0f / 60;
// The ids differ, so a count such as "LoadRewarded " plus kRewarded picks out one kind of ad.
const std::string kRewarded = "04dba41ecccc3fc1";
const std::string kInter = "f16947ccf25ec84d";
const std::string kBanner = "8dbc74254770f589";

struct AdRig {
    platform::Engine engine;
    platform::ScriptedMediation sdk;
    GameManager* gm = nullptr;
    AdManager* ads = nullptr;

    AdRig() {
        // This is set through a free function and not through the rig's engine, so each rig puts
        // it back to online for itself.
        platform::SetSimulatedOffline(false);
        engine.intents().SetLive(true);  // as in a run: what the advertisement did comes as intents
        auto* gmObj = engine.CreateObject("GameManager");
        gmObj->SetActive(false);
        gm = gmObj->AddComponent<GameManager>();
        gm->NoADUI = engine.CreateObject("NoADUI");
        gm->NoADNetworkUI = engine.CreateObject("NoADNetworkUI");
        gm->NoADUI->SetActive(false);
        gm->NoADNetworkUI->SetActive(false);
        ads = MakeAdManager();
        gmObj->SetActive(true);
        engine.Step(kFrame);  // first frame: InitializeAds is due 1 scaled second later
    }
    AdManager* MakeAdManager() {
        auto* o = engine.CreateObject("AdManager");
        // The object stays inactive until its fields are filled, so the component starts with its
        // SDK, key and ids in place.
        o->SetActive(false);
        auto* a = o->AddComponent<AdManager>();
        // The callbacks capture the rig's address, so a rig must not be copied or moved once
        // built.
        a->onRewardEarned = [this] { gm->GiveAdReward(); };
        a->onNoAdToShow = [this] { gm->NoAdsToShow(); };
        a->mediation = &sdk;
        a->sdkKey = std::string(86, 'k');
        a->rewardAdID = kRewarded;
        a->interAdID = kInter;
        a->bannerinterAdID = kBanner;
        o->SetActive(true);
        return a;
    }
    void Run(float seconds) {
        // Rounds to whole frames, so 1.05 s is 63 steps; plain truncation could lose one to float
        // error.
        int frames = int(std::lround(double(seconds) / double(kFrame)));
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    size_t RewardedLoads() const { return sdk.Count("LoadRewarded " + kRewarded); }
    size_t InterLoads() const { return sdk.Count("LoadInterstitial " + kInter); }
    void FailRewarded() { sdk.rewarded.loadFailed.Raise(kRewarded, platform::AdErrorInfo{204, "No fill"}); }
    // Seconds from now until the next rewarded load goes out (-1: none within a limit).
    float NextRewardedLoadAfter(float limit = 80) {
        // Counts from the loads already made, so an earlier one does not end the wait. A load seen
        // on the 120th step gives 120 / 60 = 2 s.
        size_t before = RewardedLoads();
        for (int i = 1; i <= int(limit / kFrame) + 1; ++i) {
            engine.Step(kFrame);
            if (RewardedLoads() > before) return float(i) * kFrame;
        }
        return -1;
    }
};

TEST(AdManager, HandsTheSdkItsKeyAndInitialisesAdsOneSecondAfterTheFirstFrame) {
    AdRig rig;
    EXPECT_EQ(AdManager::instance(), rig.ads);
    EXPECT_EQ(rig.sdk.sdkKey, std::string(86, 'k'));
    EXPECT_EQ(rig.sdk.userId, "USER_ID");
    EXPECT_EQ(rig.sdk.initializeCalls, 1);
    EXPECT_EQ(rig.sdk.sdkInitialized.handlerCount(), 1u);
    EXPECT_EQ(rig.RewardedLoads(), 0u);
    // The two runs bracket the one-second delay: nothing at 0.9 s, everything by 0.9 + 0.15 = 1.05
    // s.
    rig.Run(0.9f);
    EXPECT_EQ(rig.RewardedLoads(), 0u);
    rig.Run(0.15f);
    EXPECT_EQ(rig.RewardedLoads(), 1u);
    EXPECT_EQ(rig.InterLoads(), 1u);
    EXPECT_EQ(rig.sdk.Count("CreateBanner " + kBanner), 1u);
    EXPECT_EQ(rig.sdk.bannerColor.r, 0.0f);
    EXPECT_EQ(rig.sdk.bannerColor.a, 1.0f) << "opaque black";
    // One handler was there before the delay ended; initialising the ads adds the second.
    EXPECT_EQ(rig.sdk.sdkInitialized.handlerCount(), 2u);
    EXPECT_EQ(rig.sdk.rewarded.rewardReceived.handlerCount(), 1u);
    EXPECT_EQ(rig.sdk.banner.collapsed.handlerCount(), 1u);
}

TEST(AdManager, RetryDelayDoublesUpToSixtyFour) {
    // The delay is 2 to the power of the attempt number up to 6, then stays there: 3 gives 8,
    // while 7 and 40 both give 64.
    const std::pair<int, float> table[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
    for (auto [n, s] : table) EXPECT_EQ(AdManager::RetryDelay(n), s) << n;
}

TEST(AdManager, FailedLoadsRetryAfterTwoFourEightAndASuccessfulInterstitialResets) {
    AdRig rig;
    rig.Run(1.05f);
    rig.FailRewarded();
    // The tolerance of 0.02 s is a little more than one frame, 1/60 s.
    EXPECT_NEAR(rig.NextRewardedLoadAfter(), 2.0f, 0.02f);
    rig.FailRewarded();
    EXPECT_NEAR(rig.NextRewardedLoadAfter(), 4.0f, 0.02f);
    rig.FailRewarded();
    EXPECT_NEAR(rig.NextRewardedLoadAfter(), 8.0f, 0.02f);
    EXPECT_EQ(rig.ads->retryAttempt, 3);
    // The counter drops from 3 to 0 with no step in between, so the next rewarded failure waits 2
    // s again and not 16.
    rig.sdk.interstitial.loaded.Raise(kInter, platform::AdInfo{kInter});
    EXPECT_EQ(rig.ads->retryAttempt, 0) << "one counter for both kinds";
    rig.FailRewarded();
    EXPECT_NEAR(rig.NextRewardedLoadAfter(), 2.0f, 0.02f);
}

TEST(AdManager, NoRetryWhileTheGameIsFrozen) {
    AdRig rig;
    rig.Run(1.05f);
    rig.engine.holds().Take("frozen");
    rig.FailRewarded();
    size_t before = rig.RewardedLoads();
    // 100 s is longer than the largest delay, 64 s. None of it counts: after the release the full
    // 2 s still have to pass.
    rig.Run(100);
    EXPECT_EQ(rig.RewardedLoads(), before);
    rig.engine.holds().Release("frozen");
    EXPECT_NEAR(rig.NextRewardedLoadAfter(), 2.0f, 0.02f);
}

// At the next step, which takes what the advertisement did as its intents.
TEST(AdManager, DisplayFailureAndClosingLoadTheNextAtTheNextStep) {
    AdRig rig;
    rig.Run(1.05f);
    // Initialising has already loaded both kinds, so the checks compare against these counts.
    size_t r = rig.RewardedLoads(), i = rig.InterLoads();
    rig.sdk.rewarded.hidden.Raise(kRewarded, platform::AdInfo{kRewarded});
    EXPECT_EQ(rig.RewardedLoads(), r);
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.RewardedLoads(), r + 1);
    rig.sdk.rewarded.displayFailed.Raise(kRewarded, platform::AdErrorInfo{}, platform::AdInfo{kRewarded});
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.RewardedLoads(), r + 2);
    // Two events raised before the same step are not merged: each brings its own load, hence i +
    // 2.
    rig.sdk.interstitial.hidden.Raise(kInter, platform::AdInfo{kInter});
    rig.sdk.interstitial.displayFailed.Raise(kInter, platform::AdErrorInfo{}, platform::AdInfo{kInter});
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.InterLoads(), i + 2);
    rig.sdk.rewarded.loaded.Raise(kRewarded, platform::AdInfo{kRewarded});
    EXPECT_EQ(rig.ads->retryAttempt, 0);
}

TEST(AdManager, ShowRewardedShowsWhenReadyElseTheNotice) {
    AdRig rig;
    rig.Run(1.05f);
    rig.ads->ShowRewardedAd();
    EXPECT_EQ(rig.sdk.Count("ShowRewarded " + kRewarded), 0u);
    EXPECT_TRUE(rig.gm->NoADUI->activeSelf()) << "online, nothing loaded";
    // Listing the id here makes the scripted SDK report the ad as ready.
    rig.sdk.readyRewarded.insert(kRewarded);
    rig.ads->ShowRewardedAd();
    EXPECT_EQ(rig.sdk.Count("ShowRewarded " + kRewarded), 1u);
    // Interstitials: shown when ready, otherwise nothing at all.
    rig.gm->NoADUI->SetActive(false);
    rig.ads->ShowInterstitial();
    EXPECT_EQ(rig.sdk.Count("ShowInterstitial " + kInter), 0u);
    EXPECT_FALSE(rig.gm->NoADUI->activeSelf());
    rig.sdk.readyInterstitial.insert(kInter);
    rig.ads->ShowInterstitial();
    EXPECT_EQ(rig.sdk.Count("ShowInterstitial " + kInter), 1u);
    rig.ads->ShowBanner();
    EXPECT_EQ(rig.sdk.visibleBanners.count(kBanner), 1u);
    rig.ads->HideBanner();
    EXPECT_EQ(rig.sdk.visibleBanners.count(kBanner), 0u);
}

TEST(AdManager, ASecondAdServiceRemovesItself) {
    AdRig rig;
    // Uses the same SDK and ids as the first. After one step its object is destroyed and
    // instance() still returns the first.
    AdManager* second = rig.MakeAdManager();
    rig.engine.Step(kFrame);
    EXPECT_TRUE(second->object().destroyed());
    EXPECT_EQ(AdManager::instance(), rig.ads);
}

}  // namespace
}  // namespace hexfall::test
