#pragma once
// The frame times a display hands a headless run: a steady rate (30, 60, 144 Hz...) or an uneven
// sequence like a browser's animation frames, with a stall now and then. The game runs in
// frames of its own whatever it is fed, so a run is the same at every rate.
#include <cstddef>
#include <cstdint>

namespace hexfall {

class DisplayFeed {
public:
    static constexpr int32_t kUneven = 0;
    // `hz` frames a second, or kUneven.
    explicit DisplayFeed(int32_t hz) : hz_(hz) {}
    double NextFrameSeconds();

private:
    int32_t hz_;
    size_t next_ = 0;
};

}  // namespace hexfall
