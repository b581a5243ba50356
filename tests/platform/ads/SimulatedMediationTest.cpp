/*
 * Drives the simulated advertisement SDK frame by frame inside a real Engine and checks which
 * events it raises, and when. Each test builds a SimRig, whose handlers turn the SDK's callbacks
 * into strings in one ordered list, then initializes, loads, shows and closes while stepping the
 * engine between calls. Results arrive during later frames rather than inside the call that asked
 * for them, so a test has to run frames before it looks at the list. Initialization must finish
 * before a load can succeed, and a load must finish before an advertisement can be shown.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "platform/ads/Reachability.h"
#include "platform/ads/SimulatedMediation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60;
const std::string kUnit = "04dba41ecccc3fc1";

struct SimRig {
    Engine engine;
    SimulatedMediation* sdk = nullptr;
    std::vector<std::string> events;

    // The object is inactive while the component is added, so the settings are in place before it
    // first becomes active. The handlers capture `this`, so a copied or moved rig would still
    // record into the old one; build it in place.
    explicit SimRig(SimulatedAdSettings s = {}) {
        auto* o = engine.CreateObject("Mediation");
        o->SetActive(false);
        sdk = o->AddComponent<SimulatedMediation>();
        sdk->Configure(s);
        o->SetActive(true);
        auto& r = sdk->rewarded;
        r.loaded.Add([this](const std::string&, const AdInfo&) { events.push_back("loaded"); });
        r.loadFailed.Add([this](const std::string&, const AdErrorInfo& e) { events.push_back("loadFailed " + std::to_string(e.code)); });
        r.displayed.Add([this](const std::string&, const AdInfo&) { events.push_back("displayed"); });
        r.displayFailed.Add([this](const std::string&, const AdErrorInfo&, const AdInfo&) { events.push_back("displayFailed"); });
        r.hidden.Add([this](const std::string&, const AdInfo&) { events.push_back("hidden"); });
        r.rewardReceived.Add([this](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward"); });
        sdk->sdkInitialized.Add([this](const SdkConfiguration&) { events.push_back("initialized"); });
    }
    void Run(float seconds) {
        // Rounded to the nearest frame, since a quotient just under a whole number would lose a
        // frame if truncated: 0.4 s gives 24 frames and 0.05 s gives 3.
        int frames = int(std::lround(double(seconds) / double(kFrame)));
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    size_t Count(const std::string& e) const { return size_t(std::count(events.begin(), events.end(), e)); }
    // The extra 0.05 s is three frames of slack past each delay, so rounding cannot leave the SDK
    // one frame short. The load waits for initialization because an earlier one fails, as a test
    // below shows.
    void InitAndLoad() {
        sdk->Initialize();
        Run(sdk->settings.initializeDelay + 0.05f);
        sdk->LoadRewarded(kUnit);
        Run(sdk->settings.loadDelay + 0.05f);
    }
};

// Each delay is bracketed: initialization due at 0.5 s is absent at 0.4 s and present at 0.6 s,
// and the load due at 1.0 s is absent after 0.9 s and present after 1.1 s. The hold is never
// released, so a delay counted in game time would never end.
TEST(SimulatedMediation, LoadsFinishInRealTimeEvenWhileTheGameIsFrozen) {
    SimulatedAdSettings s;
    s.initializeDelay = 0.5f;
    s.loadDelay = 1.0f;
    SimRig rig(s);
    rig.engine.holds().Take("frozen");
    rig.sdk->Initialize();
    rig.Run(0.4f);
    EXPECT_FALSE(rig.Saw("initialized"));
    rig.Run(0.2f);
    EXPECT_TRUE(rig.Saw("initialized"));
    rig.sdk->LoadRewarded(kUnit);
    EXPECT_TRUE(rig.events.back() == "initialized") << "never raised inside the call";
    rig.Run(0.9f);
    EXPECT_FALSE(rig.sdk->IsRewardedReady(kUnit));
    rig.Run(0.2f);
    EXPECT_EQ(rig.events.back(), "loaded");
    EXPECT_TRUE(rig.sdk->IsRewardedReady(kUnit));
}

TEST(SimulatedMediation, OfflineLoadsFailAndTheDeviceReportsNoConnection) {
    SimulatedAdSettings s;
    s.offline = true;
    SimRig rig(s);
    // Reachability is a free function with no link to the rig, yet it follows the simulated SDK's
    // offline setting, so code that asks the device sees the same state as the advertisements.
    EXPECT_EQ(InternetReachability(), NetworkReachability::NotReachable);
    rig.InitAndLoad();
    EXPECT_EQ(rig.events.back(), "loadFailed -1009");
    EXPECT_FALSE(rig.sdk->IsRewardedReady(kUnit));
    rig.sdk->SetOffline(false);
    EXPECT_EQ(InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Going back online needs no second Initialize; a fresh load request is enough.
    rig.sdk->LoadRewarded(kUnit);
    rig.Run(s.loadDelay + 0.05f);
    EXPECT_EQ(rig.events.back(), "loaded");
}

TEST(SimulatedMediation, LoadsBeforeInitialisationAndScriptedOrRandomFailures) {
    {
        SimRig early;
        early.sdk->LoadRewarded(kUnit);
        early.Run(early.sdk->settings.loadDelay + 0.05f);
        EXPECT_EQ(early.events.back(), "loadFailed -5") << "the SDK was not up yet";
    }
    {
        SimRig scripted;
        // Each load takes the next entry, true meaning failure, so three loads give two failures
        // and then one success.
        scripted.sdk->failScript = {true, true, false};
        scripted.sdk->Initialize();
        scripted.Run(1);
        for (int i = 0; i < 3; ++i) {
            scripted.sdk->LoadRewarded(kUnit);
            scripted.Run(scripted.sdk->settings.loadDelay + 0.05f);
        }
        EXPECT_EQ(scripted.Count("loadFailed 204"), 2u);
        EXPECT_EQ(scripted.Count("loaded"), 1u);
    }
    SimulatedAdSettings always;
    // A rate of 1 makes the random failure certain, which keeps the test repeatable.
    always.failRate = 1;
    SimRig failing(always);
    failing.InitAndLoad();
    EXPECT_EQ(failing.events.back(), "loadFailed 204");
}

TEST(SimulatedMediation, ARewardedAdPaysOnlyWhenTheCountdownEnds) {
    SimRig rig;
    rig.InitAndLoad();
    rig.engine.holds().Take("frozen");  // the game is frozen behind the advertisement
    rig.sdk->ShowRewarded(kUnit);
    ASSERT_TRUE(rig.sdk->showing());
    EXPECT_FALSE(rig.sdk->IsRewardedReady(kUnit)) << "a shown advertisement is used up";
    auto* overlay = rig.sdk->overlay();
    auto* canvas = overlay->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder, 100);
    bool titled = false;
    // The text alone is not enough: the label must also sit below the overlay, so a label
    // elsewhere in the engine cannot satisfy the check.
    for (auto* label : rig.engine.FindObjectsOfType<TextLabel>())
        titled = titled || (label->text == "ADVERTISEMENT" && label->object().IsChildOf(overlay));
    EXPECT_TRUE(titled);
    rig.Run(0.1f);
    EXPECT_TRUE(rig.Saw("displayed"));
    // The reward is pinned between two moments: 0.1 + 4.8 = 4.9 s after showing it is absent, and
    // 0.2 s later, at 5.1 s, it has been paid once. Three more seconds must not pay it again.
    rig.Run(4.8f);
    EXPECT_FALSE(rig.Saw("reward"));
    rig.Run(0.2f);
    EXPECT_EQ(rig.Count("reward"), 1u);
    rig.Run(3);
    EXPECT_EQ(rig.Count("reward"), 1u);
    EXPECT_FALSE(rig.Saw("hidden")) << "stays up until closed";
    ASSERT_TRUE(rig.sdk->closeButton()->Click());
    rig.Run(0.05f);
    EXPECT_EQ(rig.events.back(), "hidden");
    EXPECT_FALSE(rig.sdk->showing());
    EXPECT_TRUE(overlay->destroyed());
}

TEST(SimulatedMediation, ClosingEarlyPaysNothingAndShowingWhenNotReadyFails) {
    SimRig rig;
    rig.sdk->ShowRewarded(kUnit);
    rig.Run(0.05f);
    EXPECT_EQ(rig.events.back(), "displayFailed");
    EXPECT_FALSE(rig.sdk->showing());

    rig.InitAndLoad();
    rig.sdk->ShowRewarded(kUnit);
    rig.Run(1);
    rig.sdk->closeButton()->Click();
    // One second shown plus six more passes the moment a reward would have been due, so a
    // countdown that outlived the closing would be caught here.
    rig.Run(6);
    EXPECT_TRUE(rig.Saw("hidden"));
    EXPECT_FALSE(rig.Saw("reward"));
}

TEST(SimulatedMediation, AutoCloseEndsTheAdvertisementAfterTheReward) {
    SimulatedAdSettings s;
    s.autoClose = true;
    SimRig rig(s);
    rig.InitAndLoad();
    rig.sdk->ShowRewarded(kUnit);
    // Nobody clicks: reward and closing must both fall within these 5.2 s.
    rig.Run(5.2f);
    EXPECT_EQ(rig.Count("reward"), 1u);
    EXPECT_TRUE(rig.Saw("hidden"));
    EXPECT_FALSE(rig.sdk->showing());
}

}  // namespace
}  // namespace platform
