#pragma once
// The audio mixer: groups ("Music", "SFX") whose volume is a named float parameter in
// decibels ("MusicVolume", "SFXVolume"). The back end reads the group gains.
#include <cmath>
#include <map>
#include <string>

namespace platform {

class AudioMixer {
public:
    static AudioMixer& Main();
    // Declares a named parameter driving a group's volume.
    void Expose(const std::string& parameter, const std::string& group, float decibels = 0.0f);
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;
    // Linear gain of a group (1 at 0 dB, 0 at -80 dB or below).
    float GroupGain(const std::string& group) const;

private:
    std::map<std::string, std::string> parameterGroup_;
    std::map<std::string, float> parameterValue_;
};

}  // namespace platform
