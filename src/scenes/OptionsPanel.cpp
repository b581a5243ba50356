/*
 * Builds the options overlay while its root is switched off: backdrop, panel, labelled rows, then
 * one VolumeSettings component that is handed the mixer, both sliders and the damage-number
 * button. Switching the root on comes last, once those references are set. The caller gets back
 * the root, the settings and the close button, whose click is not wired here.
 */
#include "scenes/OptionsPanel.h"
#include "meta/VolumeSettings.h"
#include "platform/audio/AudioMixer.h"
#include "scenes/MenuKit.h"

namespace hexfall {
using namespace menu;

OptionsPanel BuildOptionsPanel(platform::Engine& e, platform::SceneObject* parent) {
    OptionsPanel out;
    auto* optionsObj = Stretch(e, "OptionsPanel", parent);
    optionsObj->SetActive(false);  // wired first, so the settings' creation step sees its references
    // Dims what is behind and takes the taps meant for it.
    auto* backdrop = Picture(Stretch(e, "Backdrop", optionsObj), "");
    backdrop->color = {0.04f, 0.05f, 0.09f, 0.85f};
    backdrop->raycastTarget = true;
    auto* optionsPanel = Rect(e, "Panel", optionsObj, {0.5f, 0.5f}, {0, 0}, {960, 1240});
    Panel(optionsPanel);
    LabelRect(e, "Title", optionsPanel, {0.5f, 1}, {0, -110}, {700, 110}, "OPTIONS", 80);
    LabelRect(e, "MusicLabel", optionsPanel, {0.5f, 1}, {0, -260}, {760, 80}, "Music", 56);
    auto* music = HSlider(e, "MusicSlider", optionsPanel, {0.5f, 1}, {0, -380}, {760, 140}, "sprites/ui/slider_track.svg",
                          "sprites/ui/slider_fill.svg", "sprites/ui/slider_knob.svg");
    LabelRect(e, "SfxLabel", optionsPanel, {0.5f, 1}, {0, -520}, {760, 80}, "Sound effects", 56);
    auto* sfx = HSlider(e, "SfxSlider", optionsPanel, {0.5f, 1}, {0, -640}, {760, 140}, "sprites/ui/slider_track.svg",
                        "sprites/ui/slider_fill.svg", "sprites/ui/slider_knob.svg");
    LabelRect(e, "DamageNumbersLabel", optionsPanel, {0.5f, 1}, {0, -780}, {760, 80}, "Damage numbers", 56);
    auto* numbers = TextButton(e, "DamageNumbersButton", optionsPanel, {0.5f, 1}, {0, -900}, {600, 150},
                               kTabOffSprite, "ALL", 56);
    // Authored starting positions; the stored preferences replace them.
    music->SetValueWithoutNotify(0.5f);
    sfx->SetValueWithoutNotify(0.5f);
    out.close = TextButton(e, "CloseButton", optionsPanel, {0.5f, 0}, {0, 140}, {520, 150}, kSecondarySprite, "CLOSE", 64);
    auto* volume = optionsObj->AddComponent<VolumeSettings>();
    volume->audioMixer = &platform::AudioMixer::Main();
    volume->musicSlider = music;
    volume->sfxSlider = sfx;
    volume->damageNumbersButton = numbers;
    // TextButton adds its caption as the button's first and only child, and only for non-empty
    // text. Starting with an empty caption, or adding another child ahead of the label, would
    // break this lookup.
    volume->damageNumbersText = numbers->object().GetChild(0)->GetComponent<platform::TextLabel>();
    // Has to stay below the SetValueWithoutNotify calls: run any later, those would put 0.5 over
    // the stored volumes.
    optionsObj->SetActive(true);
    out.root = optionsObj;
    out.settings = volume;
    return out;
}

}  // namespace hexfall
