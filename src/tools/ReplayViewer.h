#pragma once
// Watching a replay: the game scene plays the recorded intents, under a small overlay of the
// viewer's own (pause, 1x to 8x, a progress bar to seek on). Its buttons act at once and are no
// intents: the run sees only what was recorded. Seeking plays the run again from its start,
// without drawing, up to the step asked for.
//
// The run plays on a scratch data folder with a save manager of its own: watching pays no
// gold and changes no best. What the viewer changed (the run's setup, the data folder, the
// run-end hook) is put back when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "platform/core/Engine.h"
#include "replay/Replay.h"

namespace platform {
class Button;
class SceneObject;
class TextLabel;
class UIRect;
}  // namespace platform

namespace hexfall {

class ScratchFolder;

class ReplayViewer {
public:
    static constexpr int kSpeeds[] = {1, 2, 4, 8};
    // Segments of the progress bar: a tap on one seeks to its start.
    static constexpr int kBarSegments = 60;
    // Seeking longer than this shows its progress on the bar.
    static constexpr double kSeekShownAfterSeconds = 0.2;

    explicit ReplayViewer(platform::Engine& engine, Replay replay);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // Sets the run up as recorded and makes the game scene play it (the engine's game scene is
    // the viewer's while it lives). False, with the reason, when this build cannot play it.
    bool Start(std::string& why);
    // Builds the game scene with the viewer's overlay: the engine's builder for the game scene.
    void BuildScene(platform::Engine& engine);

    // One display frame: the keys, then a seek's slice or `speed()` game frames (none while
    // paused), each after `beforeFrame`. Draws nothing.
    void DisplayFrame(const std::function<void()>& beforeFrame = {});

    void SetPaused(bool paused) { paused_ = paused; }
    void SetSpeed(int speed);
    // To a step of the recorded stream: forward plays on, backward plays again from the start.
    void SeekTo(uint64_t step);

    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    bool seeking() const { return seekTarget_.has_value(); }
    // Steps of the recording played, and their number.
    uint64_t position() const;
    uint64_t length() const { return replay_.intents.stepCount(); }
    // Every recorded step played, or the run ended.
    bool atEnd() const;
    // The run's clock, level, kills and state hash now (at its game-over panel once it came).
    ReplayResult result() const;
    // Escape asked to leave.
    bool leaveAsked() const { return leaveAsked_; }
    const Replay& replay() const { return replay_; }
    // "01:23 / 05:00"
    std::string TimeText() const;

private:
    void Restart();
    void RunGameFrame(const std::function<void()>& beforeFrame);
    void ReadKeys();
    void BuildOverlay(platform::Engine& engine);
    void UpdateOverlay();

    platform::Engine& engine_;
    Replay replay_;
    std::unique_ptr<ScratchFolder> scratch_;
    std::string dataFolderBefore_;
    std::function<std::string()> onEndedBefore_;
    std::string lastReplayBefore_;
    bool started_ = false;
    bool runEnded_ = false;
    ReplayResult endResult_;
    bool paused_ = false;
    int speed_ = 1;
    std::optional<uint64_t> seekTarget_;
    double seekStartedAt_ = 0;  // real seconds
    bool leaveAsked_ = false;
    platform::Vec2 keysBefore_{0, 0};

    // The overlay of the scene now.
    platform::Button* pauseButton_ = nullptr;
    platform::TextLabel* pauseLabel_ = nullptr;
    platform::Button* speedButtons_[4] = {};
    platform::TextLabel* timeLabel_ = nullptr;
    platform::SceneObject* barFill_ = nullptr;
    float barWidth_ = 0;
};

}  // namespace hexfall
