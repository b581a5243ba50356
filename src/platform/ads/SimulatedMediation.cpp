/*
 * Plays the part of an ad service with a clock, a queue of delayed events and a few scene objects.
 * Requests change state at once or queue a closure through Later; OnFrame moves the clock on, runs
 * the countdown and raises what has come due. A load marks its unit ready, Show uses that mark up
 * and builds the overlay, and CloseAd takes the overlay down and queues the hidden event. One
 * overlay at a time is allowed, and while it is up no unit counts as ready.
 */
#include "platform/ads/SimulatedMediation.h"
#include <algorithm>
#include <cmath>
#include "platform/ads/Reachability.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"

namespace platform {

namespace {
constexpr int kErrorNoNetwork = -1009;
constexpr int kErrorNoFill = 204;
constexpr int kErrorNotInitialized = -5;
constexpr int kErrorNotReady = -24;

SceneObject* UiChild(Engine& e, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* o = e.CreateObject(name, parent);
    auto* r = o->AddComponent<UIRect>();
    r->anchor = anchor;
    r->offset = offset;
    r->size = size;
    return o;
}
}  // namespace

void SimulatedMediation::Configure(const SimulatedAdSettings& s) {
    settings = s;
    // Reseeding restarts the random sequence, so the same seed and the same loads give the same
    // failures.
    rng_.Seed(s.seed);
    SetSimulatedOffline(s.offline);
}

void SimulatedMediation::SetOffline(bool offline) {
    settings.offline = offline;
    SetSimulatedOffline(offline);
}

// Settings may have been filled in directly, without Configure, so the offline flag is passed on
// here as well.
void SimulatedMediation::OnCreate() { SetSimulatedOffline(settings.offline); }

void SimulatedMediation::OnDestroyed() {
    overlay_ = nullptr;
    closeButton_ = nullptr;
    countdownLabel_ = nullptr;
}

// Queues an event on this object's own clock: a delay of 1 asked for at 2.0 is due at 3.0.
// Negative delays count as 0. Even a delay of 0 waits for OnFrame, which is what keeps events from
// being raised inside the call that caused them.
void SimulatedMediation::Later(float realSeconds, std::function<void()> raise) {
    queue_.push_back({now_ + double(std::max(0.0f, realSeconds)), ++seq_, std::move(raise)});
}

void SimulatedMediation::Initialize() {
    if (initialized_) {
        // Already up: report again, as an SDK does for a second start.
        Later(0, [this] { sdkInitialized.Raise(SdkConfiguration{}); });
        return;
    }
    // A second call during start-up adds nothing; the one event already queued answers both.
    if (initializing_) return;
    initializing_ = true;
    Later(settings.initializeDelay, [this] {
        initialized_ = true;
        initializing_ = false;
        sdkInitialized.Raise(SdkConfiguration{});
    });
}

AdInfo SimulatedMediation::InfoFor(const std::string& unit) const {
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.networkName = "Simulated";
    info.revenue = 0.001;
    return info;
}

// Decides one load, in this order: offline, not initialized, script, failure rate. error is filled
// in only when the result is true.
bool SimulatedMediation::NextLoadFails(AdErrorInfo& error) {
    bool scripted = false, scriptFail = false;
    // The script entry is taken even if being offline decides the outcome, so each load uses up
    // one entry and the script stays in step with the loads.
    if (!failScript.empty()) {
        scripted = true;
        scriptFail = failScript.front();
        failScript.pop_front();
    }
    if (settings.offline) {
        error = {kErrorNoNetwork, "No network connection"};
        return true;
    }
    if (!initialized_) {
        error = {kErrorNotInitialized, "SDK not initialized"};
        return true;
    }
    // A scripted success skips the failure rate altogether. Otherwise, with a rate of 0.25, a draw
    // of 0.2 fails and one of 0.3 loads. A rate of 0 draws no number.
    bool fail = scripted ? scriptFail : (settings.failRate > 0 && rng_.Range(0.0f, 1.0f) < settings.failRate);
    if (fail) error = {kErrorNoFill, "No fill"};
    return fail;
}

void SimulatedMediation::Load(Kind kind, const std::string& unit) {
    // The outcome is settled when the delay ends, not when the load is asked for: going offline in
    // between makes it fail.
    Later(settings.loadDelay, [this, kind, unit] {
        AdErrorInfo error;
        bool fails = NextLoadFails(error);
        auto& ready = kind == Kind::Rewarded ? readyRewarded_ : readyInterstitial_;
        // Marked before the event is raised, so a loaded handler can show the advertisement
        // straight away. The mark is a flag, not a count: two loads of one unit still give one
        // showing.
        if (!fails) ready[unit] = true;
        if (kind == Kind::Rewarded) {
            if (fails) rewarded.loadFailed.Raise(unit, error);
            else rewarded.loaded.Raise(unit, InfoFor(unit));
        } else {
            if (fails) interstitial.loadFailed.Raise(unit, error);
            else interstitial.loaded.Raise(unit, InfoFor(unit));
        }
    });
}

void SimulatedMediation::LoadInterstitial(const std::string& unit) { Load(Kind::Interstitial, unit); }
void SimulatedMediation::LoadRewarded(const std::string& unit) { Load(Kind::Rewarded, unit); }

bool SimulatedMediation::IsInterstitialReady(const std::string& unit) const {
    auto it = readyInterstitial_.find(unit);
    // The overlay hides the mark without clearing it; once the overlay closes, a loaded unit is
    // ready again.
    return it != readyInterstitial_.end() && it->second && !overlay_;
}

bool SimulatedMediation::IsRewardedReady(const std::string& unit) const {
    auto it = readyRewarded_.find(unit);
    return it != readyRewarded_.end() && it->second && !overlay_;
}

void SimulatedMediation::Show(Kind kind, const std::string& unit) {
    auto& ready = kind == Kind::Rewarded ? readyRewarded_ : readyInterstitial_;
    // A unit that was never loaded gets a false entry here and ends in display failed. A refusal
    // because of an open overlay leaves the unit's mark as it was.
    bool canShow = ready[unit] && !overlay_;
    if (!canShow) {
        Later(0, [this, kind, unit] {
            AdErrorInfo error{kErrorNotReady, "Ad not ready"};
            if (kind == Kind::Rewarded) rewarded.displayFailed.Raise(unit, error, InfoFor(unit));
            else interstitial.displayFailed.Raise(unit, error, InfoFor(unit));
        });
        return;
    }
    ready[unit] = false;  // a shown advertisement is used up
    showingKind_ = kind;
    showingUnit_ = unit;
    countdownLeft_ = settings.countdown;
    rewardGiven_ = false;
    BuildOverlay(kind);
    Later(0, [this, kind, unit] {
        if (kind == Kind::Rewarded) {
            rewarded.displayed.Raise(unit, InfoFor(unit));
            rewarded.revenuePaid.Raise(unit, InfoFor(unit));
        } else {
            interstitial.displayed.Raise(unit, InfoFor(unit));
        }
    });
}

void SimulatedMediation::ShowInterstitial(const std::string& unit) { Show(Kind::Interstitial, unit); }
void SimulatedMediation::ShowRewarded(const std::string& unit) { Show(Kind::Rewarded, unit); }

void SimulatedMediation::BuildOverlay(Kind kind) {
    Engine& e = object().engine();
    overlay_ = e.CreateObject("AdOverlay");
    // Kept inactive while its parts are added, and switched on at the end with the countdown text
    // already set.
    overlay_->SetActive(false);
    auto* canvas = overlay_->AddComponent<Canvas>();
    canvas->sortOrder = 100;  // above every game canvas

    auto* backdrop = e.CreateObject("Backdrop", overlay_);
    backdrop->AddComponent<UIRect>()->stretch = true;
    auto* bg = backdrop->AddComponent<Image>();
    bg->color = {0.04f, 0.03f, 0.08f, 0.96f};
    bg->raycastTarget = true;  // nothing under the advertisement takes a tap

    auto* panel = UiChild(e, "Panel", backdrop, {0.5f, 0.5f}, {0, 0}, {900, 1100});
    auto* pimg = panel->AddComponent<Image>();
    pimg->sprite = "sprites/ui/panel.svg";
    pimg->type = ImageType::Sliced;

    auto* title = UiChild(e, "Title", panel, {0.5f, 1}, {0, -160}, {800, 140});
    auto* tl = title->AddComponent<TextLabel>();
    tl->text = "ADVERTISEMENT";
    tl->fontSize = 80;

    auto* body = UiChild(e, "Body", panel, {0.5f, 0.5f}, {0, 40}, {760, 300});
    auto* bl = body->AddComponent<TextLabel>();
    bl->text = kind == Kind::Rewarded ? settings.rewardedText : settings.interstitialText;
    bl->fontSize = 48;
    bl->wrap = true;

    auto* count = UiChild(e, "Countdown", panel, {0.5f, 0}, {0, 220}, {600, 160});
    countdownLabel_ = count->AddComponent<TextLabel>();
    countdownLabel_->fontSize = 96;

    auto* close = UiChild(e, "CloseButton", backdrop, {1, 1}, {-110, -110}, {160, 160});
    auto* cimg = close->AddComponent<Image>();
    cimg->sprite = "sprites/ui/button_secondary.svg";
    cimg->type = ImageType::Sliced;
    cimg->sliceBorder = 32;
    cimg->raycastTarget = true;
    closeButton_ = close->AddComponent<Button>();
    closeButton_->namedControl = false;  // the advertisement's own, not the game's
    // The button works from the start. Closing a rewarded advertisement before the countdown ends
    // gives no reward, since the countdown runs only while the overlay exists.
    closeButton_->AddListener([this] { CloseAd(); });
    auto* x = e.CreateObject("Label", close);
    x->AddComponent<UIRect>()->stretch = true;
    auto* xl = x->AddComponent<TextLabel>();
    xl->text = "X";
    xl->fontSize = 80;

    UpdateOverlay();
    overlay_->SetActive(true);
}

void SimulatedMediation::UpdateOverlay() {
    // With autoClose, OnFrame calls this right after CloseAd has cleared the label.
    if (!countdownLabel_) return;
    // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; 0 is never shown as a number.
    if (countdownLeft_ > 0) countdownLabel_->text = std::to_string(int(std::ceil(countdownLeft_)));
    else countdownLabel_->text = showingKind_ == Kind::Rewarded ? "Reward earned!" : "";
}

void SimulatedMediation::CloseAd() {
    // A second close finds no overlay and does nothing, so hidden is queued once per showing.
    if (!overlay_) return;
    object().engine().Destroy(overlay_);
    overlay_ = nullptr;
    closeButton_ = nullptr;
    countdownLabel_ = nullptr;
    // Copied because another Show may overwrite the members before the event is raised.
    Kind kind = showingKind_;
    std::string unit = showingUnit_;
    Later(0, [this, kind, unit] {
        if (kind == Kind::Rewarded) rewarded.hidden.Raise(unit, InfoFor(unit));
        else interstitial.hidden.Raise(unit, InfoFor(unit));
    });
}

void SimulatedMediation::OnFrame() {
    // Real time: the advertisement and the loads go on while the game is frozen.
    now_ += double(object().engine().unscaledDeltaTime());

    // The countdown comes before the queue is drained, so a reward earned in this frame is also
    // raised in it. With autoClose the reward is queued before CloseAd queues hidden, and they are
    // raised in that order.
    if (overlay_ && countdownLeft_ > 0) {
        countdownLeft_ -= object().engine().unscaledDeltaTime();
        if (countdownLeft_ <= 0) {
            countdownLeft_ = 0;
            if (showingKind_ == Kind::Rewarded && !rewardGiven_) {
                rewardGiven_ = true;
                std::string unit = showingUnit_;
                Later(0, [this, unit] { rewarded.rewardReceived.Raise(unit, AdReward{}, InfoFor(unit)); });
            }
            if (settings.autoClose) CloseAd();
        }
        UpdateOverlay();
    }

    // Due events in the order they were queued; handlers may queue more (seen next frame).
    std::vector<Pending> due;
    // Due events are moved out before the first is raised: a handler that calls Later grows
    // queue_, which would invalidate iterators into it.
    for (auto it = queue_.begin(); it != queue_.end();) {
        // The small margin lets an event through when the summed frame times fall short of its due
        // time by a rounding error.
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // Due time comes first, so after a long frame an event due at 3.0 precedes one due at 3.1 even
    // if it was queued later. Equal times fall back to the queue number, as std::sort does not
    // keep the order of equals.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : due) p.raise();
}

void SimulatedMediation::CreateBanner(const std::string& unit, BannerPosition position) {
    // Creating a unit's banner again changes nothing: the first position stays and no further
    // event follows.
    if (banners_.count(unit)) return;
    Engine& e = object().engine();
    // Hidden until shown, as mediation banners are.
    auto* root = e.CreateObject("AdBanner");
    root->SetActive(false);
    root->AddComponent<Canvas>()->sortOrder = 90;
    bool top = position == BannerPosition::TopCenter;
    // The strip has to stay the root's first child, because SetBannerBackgroundColor finds its
    // image through GetChild(0).
    auto* strip = UiChild(e, "Strip", root, {0.5f, top ? 1.0f : 0.0f}, {0, top ? -80.0f : 80.0f}, {1080, 160});
    auto* img = strip->AddComponent<Image>();
    img->color = {0, 0, 0, 1};
    img->raycastTarget = true;
    auto* label = UiChild(e, "Label", strip, {0.5f, 0.5f}, {0, 0}, {1000, 120});
    auto* t = label->AddComponent<TextLabel>();
    t->text = "Simulated banner";
    t->fontSize = 44;
    banners_[unit] = root;
    Later(settings.loadDelay, [this, unit] {
        if (settings.offline) banner.loadFailed.Raise(unit, AdErrorInfo{kErrorNoNetwork, "No network connection"});
        else banner.loaded.Raise(unit, InfoFor(unit));
    });
}

void SimulatedMediation::SetBannerBackgroundColor(const std::string& unit, Color color) {
    auto it = banners_.find(unit);
    // The map keeps its pointer after a banner object is destroyed, so destroyed() is asked before
    // the object is used.
    if (it == banners_.end() || it->second->destroyed()) return;
    if (auto* img = it->second->GetChild(0)->GetComponent<Image>()) img->color = color;
}

void SimulatedMediation::ShowBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it != banners_.end() && !it->second->destroyed()) it->second->SetActive(true);
}

void SimulatedMediation::HideBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it != banners_.end() && !it->second->destroyed()) it->second->SetActive(false);
}

}  // namespace platform
