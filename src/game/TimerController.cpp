/*
 * Counts the run's game time in frames and shows it as minutes and seconds. Each frame OnFrame
 * adds the engine's scaled frame count, derives timeDuration from the total and passes it to
 * DisplayTime, which refreshes the label and finalTextScore.
 */
#include "game/TimerController.h"
#include <cmath>
#include <string>
#include "platform/core/Engine.h"
#include "platform/core/TextFormat.h"

namespace hexfall {
namespace {
std::string WholeNumber(float v) { return std::to_string((long long)v); }
}  // namespace

std::string TimerController::ClockText(float t) {
    float m = std::floor(t / 60.0f);
    float s = std::floor(std::fmod(t, 60.0f));
    // s is already whole, so 9 still gets the zero and 10 does not: t = 67 gives m = 1, s = 7 and
    // "01:07".
    std::string sep = s > 9 ? ":" : ":0";
    std::string text = WholeNumber(m) + sep + WholeNumber(s);
    return m < 10 ? "0" + text : text;
}

void TimerController::DisplayTime(float timeToDisplay) {
    minutes = std::floor(timeToDisplay / 60.0f);
    seconds = std::floor(std::fmod(timeToDisplay, 60.0f));
    if (timeText) timeText->text = ClockText(timeToDisplay);
    finalTextScore = platform::FormatTwoDigits(minutes) + ":" + platform::FormatTwoDigits(seconds);
}

void TimerController::OnFirstFrame() {
    finalTextScore = platform::FormatTwoDigits(minutes) + ":" + platform::FormatTwoDigits(seconds);
    if (timeText) timeText->text = finalTextScore;
}

void TimerController::OnFrame() {
    // A time set from outside (a test, a tool) is where the count goes on from.
    if (timeDuration != counted_) gameFrames = double(timeDuration) * platform::FrameClock::kFramesPerSecond;
    // Scaled: a frozen game stops the clock.
    gameFrames += object().engine().frameGameFrames();
    // Both take the same float, so next frame's comparison differs only if something else wrote
    // timeDuration.
    timeDuration = counted_ = float(gameFrames / platform::FrameClock::kFramesPerSecond);
    DisplayTime(timeDuration);
}

}  // namespace hexfall
