/*
 * Plays a replay in a window and lets the watcher pause, change speed and seek. Start saves the
 * global state it replaces, registers the game scene and loads it; the destructor puts things
 * back. After that DisplayFrame drives everything: it reads the keys, runs as many game frames as
 * the speed or a pending seek asks for, and refreshes the overlay. The overlay belongs to the
 * scene, so each restart drops it and builds another, while speed, pause and seek target live in
 * the viewer and survive.
 */
#include "tools/ReplayViewer.h"
#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include "game/RunEnd.h"
#include "game/RunSettings.h"
#include "game/RunSetup.h"
#include "game/SceneId.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "scenes/UiKit.h"
#include "tools/ReplayCapture.h"
#include "tools/ReplayCommand.h"
#include "tools/RunScene.h"
#include "tools/ScratchFolder.h"

namespace hexfall {

namespace {
using Clock = std::chrono::steady_clock;
// Uses the steady clock, so a change of the system time cannot stretch or cut short a seek's
// slice.
double SecondsSince(double start) {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count() - start;
}
double Now() { return SecondsSince(0); }

// A seek plays this long per display frame, then the frame is drawn with its progress.
constexpr double kSeekSliceSeconds = 0.03;
// Left and right arrows seek by this much.
constexpr uint64_t kSeekKeySteps = 10 * 60;

// Counts 60 steps to a second and drops the rest: 7265 steps are 121 seconds, "02:01". Minutes run
// on past 59, so an hour shows as "60:00".
std::string ClockText(uint64_t steps) {
    uint64_t s = steps / 60;
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

const platform::Color kBarBack{0.1f, 0.1f, 0.16f, 0.85f};
const platform::Color kBarPlayed{1.0f, 0.84f, 0.25f, 1};
const platform::Color kBarSeeking{0.45f, 0.75f, 1.0f, 1};
}  // namespace

ReplayViewer::ReplayViewer(platform::Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {}

// A viewer that was refused before it touched anything global has nothing to restore.
ReplayViewer::~ReplayViewer() {
    if (!started_) return;
    RunEnd::onEnded = onEndedBefore_;
    RunEnd::lastReplayPath = lastReplayBefore_;
    SetRunSetup(RunSetup{});
    RunSettings::Current() = RunSettings{};
    platform::SetDataFolder(dataFolderBefore_);
    engine_.intents().StopReplaying();
}

bool ReplayViewer::Start(std::string& why) {
    why = ReplayRefusal(replay_.header);
    if (!why.empty()) return false;
    scratch_ = std::make_unique<ScratchFolder>();
    if (scratch_->path().empty()) {
        why = "cannot make a scratch data folder";
        return false;
    }
    // Set before the first global change, so the destructor also restores when SetUpRunFrom fails
    // below.
    started_ = true;
    dataFolderBefore_ = platform::PersistentDataPath();
    onEndedBefore_ = RunEnd::onEnded;
    lastReplayBefore_ = RunEnd::lastReplayPath;
    platform::SetDataFolder(scratch_->path());
    if (!SetUpRunFrom(replay_.header, why)) return false;
    // A watched run is kept nowhere: only its end is noted.
    RunEnd::onEnded = [this] {
        runEnded_ = true;
        endResult_ = ResultOfThisRun(engine_);
        return std::string();
    };
    engine_.RegisterScene(kGameScene, [this](platform::Engine& e) { BuildScene(e); });
    Restart();
    return true;
}

// Runs on every load of the game scene. The overlay is handed over as onceBuilt so that it is made
// along with the run's scene.
void ReplayViewer::BuildScene(platform::Engine& e) {
    RunSceneSettings scene = SceneOfReplay(replay_.header);
    scene.onceBuilt = [this, &e] { BuildOverlay(e); };
    BuildRunScene(e, scene);
}

void ReplayViewer::Restart() {
    runEnded_ = false;
    // The overlay goes with the scene; the new one builds its own.
    barFill_ = nullptr;
    // UpdateOverlay returns early while these are null, so it does not touch objects of the scene
    // being replaced.
    timeLabel_ = nullptr;
    // Seed, intents, then scene, as in the headless run: the replay must begin from the same
    // random state and first step each time.
    engine_.random().Seed(replay_.header.seed);
    engine_.intents().Replay(replay_.intents);
    engine_.LoadSceneNow(kGameScene);
    UpdateOverlay();
}

uint64_t ReplayViewer::position() const { return std::min<uint64_t>(engine_.intents().stepIndex(), length()); }

// After the end it gives the result kept by the callback, not the state of the scene as it stands
// later.
ReplayResult ReplayViewer::result() const { return runEnded_ ? endResult_ : ResultOfThisRun(engine_); }

bool ReplayViewer::atEnd() const { return runEnded_ || engine_.intents().replayEnded(); }

// A speed that is not in kSpeeds is ignored and the present one stays.
void ReplayViewer::SetSpeed(int speed) {
    for (int s : kSpeeds)
        if (s == speed) speed_ = speed;
    UpdateOverlay();
}

// The game cannot run backwards, so an earlier step is reached by starting over: from step 3600 to
// 1200 means a restart and 1200 steps played again. This only sets the target; DisplayFrame does
// the playing.
void ReplayViewer::SeekTo(uint64_t step) {
    step = std::min(step, length());
    if (step < position()) Restart();
    seekTarget_ = step;
    seekStartedAt_ = Now();
}

void ReplayViewer::RunGameFrame(const std::function<void()>& beforeFrame) {
    if (beforeFrame) beforeFrame();
    engine_.RunFrame();
}

// Keys come first, so a seek asked for now begins in this same display frame. A seek also runs
// while paused, and the pause holds again once it is done.
void ReplayViewer::DisplayFrame(const std::function<void()>& beforeFrame) {
    ReadKeys();
    if (seekTarget_) {
        // Plays until the target, the end or the time slice is reached. A long seek is thus spread
        // over many display frames and the window keeps responding.
        const double sliceStart = Now();
        while (position() < *seekTarget_ && !atEnd() && SecondsSince(sliceStart) < kSeekSliceSeconds) RunGameFrame(beforeFrame);
        // The end counts as arrival too: a run can end before the target, which would otherwise
        // stay pending forever.
        if (position() >= *seekTarget_ || atEnd()) seekTarget_.reset();
    } else if (!paused_) {
        // Speed is game frames per display frame: 8x runs up to eight, and stops early at the end.
        for (int i = 0; i < speed_ && !atEnd(); ++i) RunGameFrame(beforeFrame);
    }
    UpdateOverlay();
}

void ReplayViewer::ReadKeys() {
    // Escape leaves; up and down change the speed; left and right seek by ten seconds.
    if (platform::Input::PausePressedThisFrame()) leaveAsked_ = true;
    const platform::Vec2 keys = platform::Input::KeyboardDirection();
    // True only on the frame a direction crosses 0.5: 0 to 1 counts, 1 to 1 does not, so a held
    // key acts once. The sign picks which of the two directions is tested.
    auto went = [&](float now, float before, float sign) { return now * sign > 0.5f && before * sign <= 0.5f; };
    const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed_);
    if (went(keys.y, keysBefore_.y, 1) && at + 1 < std::end(kSpeeds)) SetSpeed(at[1]);
    if (went(keys.y, keysBefore_.y, -1) && at > std::begin(kSpeeds)) SetSpeed(at[-1]);
    // Builds on a pending target, so quick presses add up: two to the right from step 600 aim at
    // 1800, even if the first seek is still running.
    const uint64_t from = seekTarget_ ? *seekTarget_ : position();
    if (went(keys.x, keysBefore_.x, 1)) SeekTo(from + kSeekKeySteps);
    // The steps are unsigned, so a plain subtraction would wrap near the start; from step 300 this
    // goes to 0.
    if (went(keys.x, keysBefore_.x, -1)) SeekTo(from > kSeekKeySteps ? from - kSeekKeySteps : 0);
    keysBefore_ = keys;
}

std::string ReplayViewer::TimeText() const {
    std::string text = ClockText(position()) + " / " + ClockText(length());
    if (seekTarget_ && SecondsSince(seekStartedAt_) > kSeekShownAfterSeconds) text = "SEEKING " + ClockText(*seekTarget_) + "  " + text;
    return text;
}

void ReplayViewer::BuildOverlay(platform::Engine& e) {
    using platform::Vec2;
    auto* root = e.CreateObject("ReplayViewer");
    root->AddComponent<platform::Canvas>()->sortOrder = 20;  // over the game's panels
    // Taps reach the viewer's buttons only: the run plays what was recorded.
    auto* shield = ui::Picture(ui::Stretch(e, "ViewerShield", root), "");
    shield->color = {0, 0, 0, 0};
    shield->raycastTarget = true;
    auto* strip = ui::Rect(e, "ViewerStrip", root, {0.5f, 0}, {0, 150}, {1040, 260});
    ui::Picture(strip, "")->color = {0, 0, 0, 0.45f};

    auto makeButton = [&](const std::string& name, Vec2 offset, Vec2 size, const std::string& caption) {
        auto* b = ui::TextButton(e, name, strip, {0.5f, 1}, offset, size, "sprites/ui/button_secondary.svg", caption, 48);
        b->namedControl = false;  // the viewer's, not the run's
        return b;
    };
    pauseButton_ = makeButton("ViewerPause", {-400, -75}, {220, 130}, "PAUSE");
    // The caption is expected as the button's first child; UpdateOverlay rewrites it.
    pauseLabel_ = pauseButton_->object().GetChild(0)->GetComponent<platform::TextLabel>();
    pauseButton_->AddListener([this] { paused_ = !paused_; UpdateOverlay(); });
    for (int i = 0; i < 4; ++i) {
        const int speed = kSpeeds[i];
        speedButtons_[i] = makeButton(fmt::format("ViewerSpeed{}", speed), {-150.0f + 150.0f * float(i), -75}, {140, 130},
                                      fmt::format("{}x", speed));
        speedButtons_[i]->AddListener([this, speed] { SetSpeed(speed); });
    }
    timeLabel_ = ui::Label(ui::Rect(e, "ViewerTime", strip, {0.5f, 1}, {0, -75}, {1000, 60}), "", 48);
    timeLabel_->alignment = platform::TextAlign::Right;
    timeLabel_->object().GetComponent<platform::UIRect>()->offset = {0, -175};

    // The bar: a tap on a segment seeks to its start.
    barWidth_ = 1000;
    auto* bar = ui::Rect(e, "ViewerBar", strip, {0.5f, 0}, {0, 40}, {barWidth_, 40});
    ui::Picture(bar, "")->color = kBarBack;
    // Starts with no width; UpdateOverlay gives it its size and place.
    barFill_ = ui::Rect(e, "ViewerBarFill", bar, {0, 0.5f}, {0, 0}, {0, 40});
    ui::Picture(barFill_, "")->color = kBarPlayed;
    const float segment = barWidth_ / kBarSegments;
    for (int i = 0; i < kBarSegments; ++i) {
        // Taller than the bar: a thumb finds it.
        auto* o = ui::Rect(e, "ViewerBarSegment", bar, {0, 0.5f}, {segment * (float(i) + 0.5f), 0}, {segment, 120});
        auto* img = ui::Picture(o, "");
        img->color = {0, 0, 0, 0};
        img->raycastTarget = true;
        auto* b = o->AddComponent<platform::Button>();
        b->namedControl = false;
        b->pressedTint = platform::Color::White();
        // Multiplies before dividing, so the integer division rounds once, at the end. Segment 0
        // seeks to step 0.
        b->AddListener([this, i] { SeekTo(length() * uint64_t(i) / kBarSegments); });
    }
    UpdateOverlay();
}

void ReplayViewer::UpdateOverlay() {
    if (!barFill_ || !timeLabel_) return;
    // An empty replay shows a full bar and avoids a division by zero.
    const float fraction = length() ? float(double(position()) / double(length())) : 1.0f;
    auto* fill = barFill_->GetComponent<platform::UIRect>();
    fill->size.x = barWidth_ * fraction;
    // The offset is that of the fill's centre, so half the width keeps its left edge in place: a
    // quarter played is 250 wide, centred at 125.
    fill->offset.x = fill->size.x / 2;
    const bool seekShown = seekTarget_ && SecondsSince(seekStartedAt_) > kSeekShownAfterSeconds;
    barFill_->GetComponent<platform::Image>()->color = seekShown ? kBarSeeking : kBarPlayed;
    timeLabel_->text = TimeText();
    // Paused wins over the end: a replay paused at its last step still reads "PLAY".
    pauseLabel_->text = paused_ ? "PLAY" : atEnd() ? "END" : "PAUSE";
    for (int i = 0; i < 4; ++i)
        speedButtons_[i]->object().GetComponent<platform::Image>()->color =
            kSpeeds[i] == speed_ ? platform::Color{1.0f, 0.84f, 0.25f, 1} : platform::Color::White();
    if (auto* canvas = platform::Canvas::FindFor(*barFill_)) canvas->Layout();
}

}  // namespace hexfall
