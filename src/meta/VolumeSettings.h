#pragma once
// The options panel's settings: the music and effect sliders feed the mixer (in decibels) and
// are kept in the preferences under "MusicVolume" and "SFXVolume"; the damage-number button
// cycles all / big hits only / off, kept under "DamageNumbers".
#include <memory>
#include <string>
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "meta/DamageNumberMode.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Slider.h"

namespace hexfall {

class VolumeSettings : public platform::Behaviour {
public:
    static constexpr const char* MIXER_MUSIC = "MusicVolume";
    static constexpr const char* MIXER_SFX = "SFXVolume";
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr const char* PREF_DAMAGE_NUMBERS = "DamageNumbers";

    platform::AudioMixer* audioMixer = nullptr;
    platform::Slider* musicSlider = nullptr;
    platform::Slider* sfxSlider = nullptr;
    platform::Button* damageNumbersButton = nullptr;
    platform::TextLabel* damageNumbersText = nullptr;
    // The preferences file; empty: the one in the persistent data folder.
    std::string preferencesPath;

    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    // Slider position (0..1) to the mixer's decibels: log10(v) x 30, -80 at 0.
    static float ToDecibels(float volume);
    // Puts the stored volumes on the sliders and into the mixer.
    void ApplyStoredVolumes();
    void StoreVolumes();
    // All, then big hits only, then off, then all again; stored at once.
    void NextDamageNumberMode();
    static std::string DamageNumberCaption(DamageNumberMode mode);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDeactivate() override;
    void OnApplicationPause(bool paused) override;  // a page may be closed with the panel open

private:
    platform::Preferences& Prefs();
    std::unique_ptr<platform::Preferences> prefs_;
    // The slider positions the stored volumes gave: only a move away from them is stored.
    float appliedMusic_ = -1, appliedSfx_ = -1;
};

}  // namespace hexfall
