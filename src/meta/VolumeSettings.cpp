#include "meta/VolumeSettings.h"
#include <cmath>
#include "platform/core/Log.h"

namespace hexfall {

float VolumeSettings::ToDecibels(float volume) {
    // 30, not the usual 20: the slider's lower half gets a steeper fall-off.
    if (volume == 0) return kSilentDecibels;
    return std::log10(volume) * 30.0f;
}

platform::Preferences& VolumeSettings::Prefs() {
    if (!prefs_)
        prefs_ = std::make_unique<platform::Preferences>(preferencesPath.empty() ? platform::Preferences::DefaultPath()
                                                                                 : preferencesPath);
    return *prefs_;
}

void VolumeSettings::OnCreate() {
    if (musicSlider) musicSlider->AddListener([this](float v) { SetMusicVolume(v); });
    if (sfxSlider) sfxSlider->AddListener([this](float v) { SetSFXVolume(v); });
    if (damageNumbersButton) damageNumbersButton->AddListener([this] { NextDamageNumberMode(); });
    // The panel may stay hidden all session; the stored volumes must reach the mixer anyway.
    ApplyStoredVolumes();
}

void VolumeSettings::OnFirstFrame() { ApplyStoredVolumes(); }

void VolumeSettings::OnDeactivate() { StoreVolumes(); }

void VolumeSettings::OnApplicationPause(bool paused) {
    if (paused) StoreVolumes();
}

// A slider only reports a change, so a stored value equal to its starting value would leave the
// mixer at its own level: set quietly, then call the setters ourselves.
void VolumeSettings::ApplyStoredVolumes() {
    auto& prefs = Prefs();
    float music = prefs.GetFloat(MIXER_MUSIC, kDefaultVolume);
    float sfx = prefs.GetFloat(MIXER_SFX, kDefaultVolume);
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(music);
        music = musicSlider->value();
    }
    if (sfxSlider) {
        sfxSlider->SetValueWithoutNotify(sfx);
        sfx = sfxSlider->value();
    }
    appliedMusic_ = music;
    appliedSfx_ = sfx;
    // Anything else than 0, 1 or 2 (a hand-edited file) reads as the default.
    float numbers = prefs.GetFloat(PREF_DAMAGE_NUMBERS, 0);
    DamageNumberSetting::mode = numbers == 1 ? DamageNumberMode::BigHits
                               : numbers == 2 ? DamageNumberMode::Off
                                              : DamageNumberMode::All;
    if (damageNumbersText) damageNumbersText->text = DamageNumberCaption(DamageNumberSetting::mode);
    SetMusicVolume(music);
    SetSFXVolume(sfx);
}

void VolumeSettings::StoreVolumes() {
    auto& prefs = Prefs();
    // Untouched sliders write nothing: the file stays as the player left it until a setting
    // changes; then both are stored.
    bool moved = (musicSlider && musicSlider->value() != appliedMusic_) || (sfxSlider && sfxSlider->value() != appliedSfx_);
    if (!moved) return;
    if (musicSlider) prefs.SetFloat(MIXER_MUSIC, appliedMusic_ = musicSlider->value());
    if (sfxSlider) prefs.SetFloat(MIXER_SFX, appliedSfx_ = sfxSlider->value());
    auto status = prefs.Save();
    if (!status.ok()) platform::Log::Error("Could not store the volumes: " + status.error());
}

std::string VolumeSettings::DamageNumberCaption(DamageNumberMode mode) {
    switch (mode) {
        case DamageNumberMode::BigHits: return "BIG HITS ONLY";
        case DamageNumberMode::Off: return "OFF";
        default: return "ALL";
    }
}

void VolumeSettings::NextDamageNumberMode() {
    auto next = DamageNumberMode((int(DamageNumberSetting::mode) + 1) % 3);
    DamageNumberSetting::mode = next;
    if (damageNumbersText) damageNumbersText->text = DamageNumberCaption(next);
    auto& prefs = Prefs();
    prefs.SetFloat(PREF_DAMAGE_NUMBERS, float(int(next)));
    auto status = prefs.Save();
    if (!status.ok()) platform::Log::Error("Could not store the damage-number setting: " + status.error());
}

void VolumeSettings::SetMusicVolume(float volume) {
    if (audioMixer) audioMixer->SetFloat(MIXER_MUSIC, ToDecibels(volume));
}

void VolumeSettings::SetSFXVolume(float volume) {
    if (audioMixer) audioMixer->SetFloat(MIXER_SFX, ToDecibels(volume));
}

}  // namespace hexfall
