// Stand-in for the survival clock until it lands: counts scaled seconds.
#include "game/TimerController.h"
#include <fmt/format.h>

namespace hexfall {

void TimerController::DisplayTime(float) {}
std::string TimerController::ClockText(float t) {
    int m = int(t / 60), s = int(t) % 60;
    return fmt::format("{:02}:{:02}", m, s);
}
void TimerController::OnFirstFrame() {}
void TimerController::OnFrame() { timeDuration += platform::Time::deltaTime(); }

}  // namespace hexfall
