#pragma once
// The mediation that ships on desktop: loads finish after a delay in real seconds (so they go on
// while the game is frozen), can fail at a set rate or by a script, fail while offline, and a
// shown advertisement is a full-screen overlay with a five-second countdown and a close button.
// Events are raised from this behaviour's frame step.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/ads/AdMediation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"

namespace platform {

class Button;
class TextLabel;

struct SimulatedAdSettings {
    float initializeDelay = 0.5f;   // real seconds until the SDK reports itself ready
    float loadDelay = 1.0f;         // real seconds a load takes
    float failRate = 0.0f;          // chance that a load fails with no fill, 0..1
    bool offline = false;           // loads fail; the device reports no internet
    float countdown = 5.0f;         // real seconds until a rewarded advertisement pays
    bool autoClose = false;         // close the overlay when the countdown ends (bot runs)
    uint64_t seed = 0xad5eedULL;    // own generator: ads never change the game's random sequence
    // The overlay's body text, given by the game.
    std::string rewardedText = "Watch to the end for your reward";
    std::string interstitialText;
};

class SimulatedMediation : public Behaviour, public AdMediation {
public:
    SimulatedMediation() { SetSteps(kFrame); }

    SimulatedAdSettings settings;
    // Outcomes of the next loads, in order (true: fail), used before the failure rate.
    std::deque<bool> failScript;

    void Configure(const SimulatedAdSettings& s);
    void SetOffline(bool offline);

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& id) override { userId_ = id; }
    void Initialize() override;
    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnit, Color color) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void LoadInterstitial(const std::string& adUnit) override;
    void LoadRewarded(const std::string& adUnit) override;
    bool IsInterstitialReady(const std::string& adUnit) const override;
    bool IsRewardedReady(const std::string& adUnit) const override;
    void ShowInterstitial(const std::string& adUnit) override;
    void ShowRewarded(const std::string& adUnit) override;

    // The close button of the overlay.
    void CloseAd();

    bool initialized() const { return initialized_; }
    bool showing() const { return overlay_ != nullptr; }
    SceneObject* overlay() const { return overlay_; }
    Button* closeButton() const { return closeButton_; }
    float countdownLeft() const { return countdownLeft_; }
    const std::string& sdkKey() const { return sdkKey_; }
    size_t pendingEventCount() const { return queue_.size(); }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    enum class Kind { Interstitial, Rewarded };
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> raise;
    };
    void Later(float realSeconds, std::function<void()> raise);
    void Load(Kind kind, const std::string& adUnit);
    void Show(Kind kind, const std::string& adUnit);
    bool NextLoadFails(AdErrorInfo& error);
    void BuildOverlay(Kind kind);
    void UpdateOverlay();
    AdInfo InfoFor(const std::string& adUnit) const;

    std::string sdkKey_, userId_;
    bool initialized_ = false, initializing_ = false;
    double now_ = 0;
    uint64_t seq_ = 0;
    std::vector<Pending> queue_;
    std::map<std::string, bool> readyRewarded_, readyInterstitial_;
    std::map<std::string, SceneObject*> banners_;
    RandomGenerator rng_;
    // The advertisement on screen.
    SceneObject* overlay_ = nullptr;
    Button* closeButton_ = nullptr;
    TextLabel* countdownLabel_ = nullptr;
    Kind showingKind_ = Kind::Rewarded;
    std::string showingUnit_;
    float countdownLeft_ = 0;
    bool rewardGiven_ = false;
};

}  // namespace platform
