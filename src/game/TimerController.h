#pragma once
// The run's clock: elapsed scaled seconds, shown as minutes and seconds. timeDuration is the
// frames counted times the frame's length.
#include <string>
#include "platform/core/SceneSingleton.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class TimerController : public platform::SceneSingleton<TimerController> {
public:
    static constexpr const char* kObjectName = "TimerController";
    platform::TextLabel* timeText = nullptr;
    float timeDuration = 0;
    // The run's game time in frames (see Engine::frameGameFrames): counted, not summed in
    // seconds, so that 7,200 s of play show 7,200.0 and not a float sum's 7,183.1.
    double gameFrames = 0;
    std::string finalTextScore;
    float minutes = 0;
    float seconds = 0;

    void DisplayTime(float timeToDisplay);
    // "0" + M + ":" or ":0" + S, as the clock shows it (00:00, 01:07, 100:05).
    static std::string ClockText(float timeToDisplay);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float counted_ = 0;  // the timeDuration the count gave last
};

}  // namespace hexfall
