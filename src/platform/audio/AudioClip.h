#pragma once
// A sound clip: mono or stereo 16-bit samples with their length. Clips are made by our own
// synthesiser and sequencer; the audio back end turns them into its own chunks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;   // interleaved
    // A clip known only by its length (headless runs play no sound, but timing still follows it).
    float silentLength = 0;
    float length() const {
        if (samples.empty()) return silentLength;
        return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sampleRate) : 0.0f;
    }
    void* backendChunk = nullptr;   // owned by the audio back end
};

}  // namespace platform
