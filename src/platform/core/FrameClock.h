#pragma once
// Display frames to simulation frames. The game advances in frames of exactly 1/60 s whatever
// the display runs at (30, 60, 120, 144 Hz, or a browser's uneven animation frames): the real
// time of each display frame goes into a bank, and every whole frame's worth in it is due. A 30 Hz
// display runs two frames each time, a 144 Hz one runs none most times and shows the latest state.
#include <cstdint>

namespace platform {

class FrameClock {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
    // A stall (a slow frame, a hitch, a debugger) runs this many frames at most and drops the
    // rest of its time: catching it all up would make the next frame slow too, and so on.
    static constexpr int kMaxFramesPerDisplayFrame = 5;
    // A display at 60 or 30 Hz measures its frames a little off a whole number of frames (timer
    // jitter); that close counts as exact, so it runs one frame (or two) every display frame
    // instead of now none, now two.
    static constexpr double kSnapSeconds = 0.0005;

    // The simulation frames due once `realSeconds` more real time has passed.
    int FramesDue(double realSeconds);
    // Forgets the banked time (a load, a pause): the next display frame runs one frame at once.
    void Restart();

    // How far the bank is towards the next frame, 0 to 1.
    double lag() const { return banked_ / kFrameSeconds; }
    // Frames' worth of time dropped by stalls so far.
    uint64_t droppedFrames() const { return dropped_; }

private:
    double banked_ = 0;
    bool firstFrameAtOnce_ = true;
    uint64_t dropped_ = 0;
};

}  // namespace platform
