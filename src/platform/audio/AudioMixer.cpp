/*
 * Holds volume parameters in decibels and derives a linear gain per group from them. Expose ties a
 * parameter to a group, and SetFloat and GetFloat fail on names that were not exposed first.
 */
#include "platform/audio/AudioMixer.h"

namespace platform {

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Expose(const std::string& parameter, const std::string& group, float db) {
    parameterGroup_[parameter] = group;
    parameterValue_[parameter] = db;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
    auto it = parameterValue_.find(parameter);
    if (it == parameterValue_.end()) return false;
    it->second = db;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
    auto it = parameterValue_.find(parameter);
    if (it == parameterValue_.end()) return false;
    db = it->second;
    return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
    for (auto& [param, g] : parameterGroup_) {
        if (g != group) continue;
        float db = parameterValue_.at(param);
        if (db <= -80.0f) return 0.0f;
        // -20 dB gives 0.1. The first matching parameter in name order decides the group.
        return std::pow(10.0f, db / 20.0f);
    }
    return 1.0f;
}

}  // namespace platform
