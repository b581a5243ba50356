#include <fstream>
#include <gtest/gtest.h>
#include "meta/MenuRig.h"
#include <SDL2/SDL.h>
#include "platform/input/SdlEventRouter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"

namespace hexfall::test {
namespace {

TEST(VolumeSettings, SliderToDecibels) {
    struct Case {
        float volume, db, tolerance;
    };
    const Case cases[] = {
        {0.5f, -9.0309f, 0.001f}, {0.1f, -30.0f, 1e-4f}, {1.0f, 0.0f, 0.0f},
        {0.0f, -80.0f, 0.0f},     {0.0001f, -120.0f, 1e-3f},
    };
    for (const auto& c : cases) EXPECT_NEAR(VolumeSettings::ToDecibels(c.volume), c.db, c.tolerance) << c.volume;
}

// A small options panel of its own: sliders starting at 0.5 and a mixer at its authored 0 dB.
struct PanelRig {
    testing_support::TempDir dir;
    platform::Engine engine;
    platform::AudioMixer mixer;
    platform::SceneObject* panel = nullptr;
    platform::Slider* music = nullptr;
    platform::Slider* sfx = nullptr;
    VolumeSettings* volume = nullptr;

    std::string PrefsPath() const { return dir.File(platform::Preferences::kFileName); }

    void Build() {
        mixer.Expose(VolumeSettings::MIXER_MUSIC, "Music", 0);
        mixer.Expose(VolumeSettings::MIXER_SFX, "SFX", 0);
        panel = engine.CreateObject("Options");
        panel->SetActive(false);
        music = engine.CreateObject("Music", panel)->AddComponent<platform::Slider>();
        sfx = engine.CreateObject("Sfx", panel)->AddComponent<platform::Slider>();
        music->SetValueWithoutNotify(0.5f);
        sfx->SetValueWithoutNotify(0.5f);
        volume = panel->AddComponent<VolumeSettings>();
        volume->audioMixer = &mixer;
        volume->musicSlider = music;
        volume->sfxSlider = sfx;
        volume->preferencesPath = PrefsPath();
        panel->SetActive(true);
        engine.Step(kFrame);
    }
    float Db(const char* p) const {
        float db = 1e9f;
        mixer.GetFloat(p, db);
        return db;
    }
};

TEST(VolumeSettings, StoredVolumeEqualToTheSliderStartStillReachesTheMixer) {
    PanelRig rig;
    rig.Build();  // fresh install: both stored values read as 0.5, the sliders' own start
    EXPECT_EQ(rig.music->value(), 0.5f);
    EXPECT_EQ(rig.sfx->value(), 0.5f);
    EXPECT_NEAR(rig.Db("MusicVolume"), -9.0309f, 0.001f) << "the mixer kept its authored 0 dB";
    EXPECT_NEAR(rig.Db("SFXVolume"), -9.0309f, 0.001f);
}

TEST(VolumeSettings, StoredVolumesAreLoadedAndClosingStoresTheSliders) {
    PanelRig rig;
    {
        platform::Preferences p(rig.PrefsPath());
        p.SetFloat("MusicVolume", 0.1f);
        p.SetFloat("SFXVolume", 1.0f);
        ASSERT_TRUE(p.Save().ok());
    }
    rig.Build();
    EXPECT_EQ(rig.music->value(), 0.1f);
    EXPECT_EQ(rig.sfx->value(), 1.0f);
    EXPECT_NEAR(rig.Db("MusicVolume"), -30.0f, 1e-4f);
    EXPECT_EQ(rig.Db("SFXVolume"), 0.0f);

    rig.music->SetValue(0.0f);  // the player drags it down
    EXPECT_EQ(rig.Db("MusicVolume"), -80.0f);
    rig.sfx->SetValue(0.5f);
    EXPECT_NEAR(rig.Db("SFXVolume"), -9.0309f, 0.001f);

    rig.panel->SetActive(false);
    platform::Preferences back(rig.PrefsPath());
    EXPECT_EQ(back.GetFloat("MusicVolume", 99.0f), 0.0f);
    EXPECT_EQ(back.GetFloat("SFXVolume", 99.0f), 0.5f);
}

TEST(VolumeSettings, MenuAppliesStoredVolumesAtStartEvenWithTheOptionsNeverOpened) {
    MenuRig rig(false, [](MenuRig& r) {
        platform::Preferences p(r.dir.File(platform::Preferences::kFileName));
        p.SetFloat("MusicVolume", 0.5f);  // equal to the slider's start
        p.SetFloat("SFXVolume", 0.1f);
        ASSERT_TRUE(p.Save().ok());
    });
    EXPECT_FALSE(rig.menu().optionsMenu->activeSelf());
    EXPECT_NEAR(rig.MixerDb("MusicVolume"), -9.0309f, 0.001f);
    EXPECT_NEAR(rig.MixerDb("SFXVolume"), -30.0f, 1e-4f);
}

platform::Button* CloseButton(MenuRig& rig) {
    return rig.menu().optionsMenu->FindChild("Panel")->FindChild("CloseButton")->GetComponent<platform::Button>();
}

// Starting the game, opening and closing the options without touching a slider writes nothing:
// a hand-made line and a bad value stay as they are, and the bad key alone falls back.
TEST(VolumeSettings, UntouchedSettingsLeaveTheFileAsItWas) {
    const std::string text = "# mine\nMusicVolume=nan\nSFXVolume=0.1\n";
    MenuRig rig(false, [&](MenuRig& r) { testing_support::WriteText(r.dir.File(platform::Preferences::kFileName), text); });
    EXPECT_NEAR(rig.MixerDb("MusicVolume"), -9.0309f, 0.001f) << "the bad value falls back to 0.5";
    EXPECT_NEAR(rig.MixerDb("SFXVolume"), -30.0f, 1e-4f) << "the good one is kept";
    rig.menu().ShowOptions();
    rig.engine.Step(kFrame);
    CloseButton(rig)->Click();
    rig.engine.Step(kFrame);
    EXPECT_EQ(testing_support::ReadAll(rig.dir.File(platform::Preferences::kFileName)),
              std::vector<uint8_t>(text.begin(), text.end()));

    // A real change stores both sliders and keeps the line it does not understand.
    rig.menu().ShowOptions();
    rig.engine.Step(kFrame);
    rig.volume().sfxSlider->SetValue(1.0f);
    CloseButton(rig)->Click();
    const auto bytes = testing_support::ReadAll(rig.dir.File(platform::Preferences::kFileName));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "# mine\nMusicVolume=0.5\nSFXVolume=1\n");
}

TEST(VolumeSettings, MenuOptionsStoreOnClose) {
    MenuRig rig;
    rig.menu().ShowOptions();
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.volume().musicSlider->value(), 0.5f) << "fresh install";
    rig.volume().musicSlider->SetValue(0.0f);
    EXPECT_EQ(rig.MixerDb("MusicVolume"), -80.0f);
    rig.menu().optionsMenu->FindChild("Panel")->FindChild("CloseButton")->GetComponent<platform::Button>()->Click();
    EXPECT_FALSE(rig.menu().optionsMenu->activeSelf());
    platform::Preferences back(platform::Preferences::DefaultPath());
    EXPECT_EQ(back.GetFloat("MusicVolume", 99.0f), 0.0f);
    EXPECT_EQ(back.GetFloat("SFXVolume", 99.0f), 0.5f);
}

// A press on a volume slider's track, through SDL's events as a finger or mouse sends them, moves
// the slider there: the track's picture is part of the slider, not a cover over it.
TEST(VolumeSettings, APressOnTheTrackMovesTheSlider) {
    MenuRig rig;
    platform::UIInput ui(rig.engine);
    platform::SdlEventRouter router(ui);
    ui.SetScreenSize(540, 960);  // the size the canvases were laid out for
    rig.menu().ShowOptions();
    rig.Run(1.0f);  // the panel has opened
    platform::Slider* slider = rig.volume().musicSlider;
    ASSERT_EQ(slider->value(), 0.5f);
    auto* rect = slider->object().GetComponent<platform::UIRect>();
    auto* canvas = platform::Canvas::FindFor(slider->object());
    platform::Vec2 at = canvas->CanvasToScreen({rect->rectMin.x + rect->rectSize.x * 0.8f, rect->rectMin.y + rect->rectSize.y * 0.5f});
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        router.Handle(e, 540, 960);
    }
    EXPECT_NEAR(slider->value(), 0.8f, 0.02f);
}

}  // namespace
}  // namespace hexfall::test

#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// The options panel of the real menu, played with the mouse: a tap on the track jumps there,
// a drag follows, and closing the panel keeps the new volume.
TEST(VolumeSliders, FollowADragAndJumpToATapOnTheTrack) {
    MenuRig rig;
    PlayerInput input{rig.engine};
    rig.menu().ShowOptions();
    rig.engine.Step(kFrame);
    platform::Slider* music = rig.volume().musicSlider;
    platform::Slider* sfx = rig.volume().sfxSlider;
    platform::SceneObject* track = music->object().FindChild("Track");
    ASSERT_NE(track, nullptr);
    auto frame = [&](auto events) {
        platform::Input::BeginFrame();
        events();
        rig.engine.Step(kFrame);
    };

    frame([&] { input.Mouse(SDL_MOUSEBUTTONDOWN, input.PointOn(track, {0.2f, 0.5f})); });
    EXPECT_NEAR(music->value(), 0.2f, 0.01f) << "a tap on the track";
    EXPECT_NEAR(rig.MixerDb(VolumeSettings::MIXER_MUSIC), VolumeSettings::ToDecibels(music->value()), 1e-3f);
    frame([&] { input.Mouse(SDL_MOUSEMOTION, input.PointOn(track, {0.8f, 0.5f})); });
    EXPECT_NEAR(music->value(), 0.8f, 0.01f) << "the drag";
    frame([&] { input.Mouse(SDL_MOUSEBUTTONUP, input.PointOn(track, {0.8f, 0.5f})); });
    EXPECT_NEAR(sfx->value(), 0.5f, 1e-6f) << "the other slider moved too";

    // The knob itself (drawn at the value, the middle), dragged to the far left.
    frame([&] { input.Mouse(SDL_MOUSEBUTTONDOWN, input.PointOn(sfx->object().FindChild("Track"), {0.5f, 0.5f})); });
    EXPECT_NEAR(sfx->value(), 0.5f, 0.01f);
    frame([&] { input.Mouse(SDL_MOUSEMOTION, input.PointOn(sfx->object().FindChild("Track"), {0, 0.5f})); });
    frame([&] { input.Mouse(SDL_MOUSEBUTTONUP, input.PointOn(sfx->object().FindChild("Track"), {0, 0.5f})); });
    EXPECT_NEAR(sfx->value(), 0.0f, 0.01f);

    rig.menu().CloseOptions();
    rig.engine.Step(kFrame);
    platform::Preferences stored(platform::Preferences::DefaultPath());
    EXPECT_NEAR(stored.GetFloat(VolumeSettings::MIXER_MUSIC, -1), 0.8f, 0.01f);
    EXPECT_NEAR(stored.GetFloat(VolumeSettings::MIXER_SFX, -1), 0.0f, 0.01f);
}

}  // namespace
// The damage-number setting as stored: 0, 1 and 2 name the modes; anything else (a file edited
// by hand) reads as showing all, and the file keeps what it had until the player picks again.
TEST(VolumeSettings, StoredDamageNumberSettingAndBadValues) {
    const struct {
        const char* text;
        DamageNumberMode mode;
    } cases[] = {{"0", DamageNumberMode::All},  {"1", DamageNumberMode::BigHits}, {"2", DamageNumberMode::Off},
                 {"7", DamageNumberMode::All},  {"1.5", DamageNumberMode::All},   {"-1", DamageNumberMode::All},
                 {"lots", DamageNumberMode::All}};
    for (const auto& c : cases) {
        PanelRig rig;
        {
            std::ofstream out(rig.PrefsPath());
            out << "DamageNumbers=" << c.text << "\n";
        }
        DamageNumberSetting::mode = DamageNumberMode::Off;
        if (c.mode == DamageNumberMode::Off) DamageNumberSetting::mode = DamageNumberMode::All;
        rig.Build();
        EXPECT_EQ(DamageNumberSetting::mode, c.mode) << c.text;
    }
    DamageNumberSetting::mode = DamageNumberMode::All;
}

}  // namespace hexfall::test
