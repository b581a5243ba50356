#pragma once
// The ad-mediation service: rewarded, interstitial and banner advertisements by ad unit.
// Every event is raised on the main thread, from the engine's frame, never from inside the
// call that caused it.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "platform/core/Math.h"

namespace platform {

struct SdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "ZZ";
};

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName{};
    double revenue = 0;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

enum class BannerPosition { TopCenter, BottomCenter };

// A list of handlers; raising calls each in the order they were added.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Add(Handler h) { handlers_.push_back(std::move(h)); }
    void Raise(Args... args) const {
        auto copy = handlers_;  // a handler may subscribe more
        for (auto& h : copy) h(args...);
    }
    size_t handlerCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

using AdUnitEvent = AdEvent<const std::string&, const AdInfo&>;
using AdUnitErrorEvent = AdEvent<const std::string&, const AdErrorInfo&>;
using AdDisplayErrorEvent = AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&>;

struct RewardedAdEvents {
    AdUnitEvent loaded;
    AdUnitErrorEvent loadFailed;
    AdUnitEvent displayed;
    AdDisplayErrorEvent displayFailed;
    AdUnitEvent clicked;
    AdUnitEvent hidden;
    AdEvent<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
    AdUnitEvent revenuePaid;
};

struct InterstitialAdEvents {
    AdUnitEvent loaded;
    AdUnitErrorEvent loadFailed;
    AdUnitEvent displayed;
    AdDisplayErrorEvent displayFailed;
    AdUnitEvent clicked;
    AdUnitEvent hidden;
};

struct BannerAdEvents {
    AdUnitEvent loaded;
    AdUnitErrorEvent loadFailed;
    AdUnitEvent clicked;
    AdUnitEvent revenuePaid;
    AdUnitEvent expanded;
    AdUnitEvent collapsed;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Proceeds in the background; `sdkInitialized` follows.
    virtual void Initialize() = 0;

    virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnit, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;

    // Exactly one of loaded / load failed follows for that unit.
    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual void LoadRewarded(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual bool IsRewardedReady(const std::string& adUnit) const = 0;
    // Displayed or display failed follows; later hidden when the viewer closes it, and for a
    // rewarded advertisement reward received once the viewer has earned it.
    virtual void ShowInterstitial(const std::string& adUnit) = 0;
    virtual void ShowRewarded(const std::string& adUnit) = 0;

    AdEvent<const SdkConfiguration&> sdkInitialized;
    RewardedAdEvents rewarded;
    InterstitialAdEvents interstitial;
    BannerAdEvents banner;
};

}  // namespace platform
