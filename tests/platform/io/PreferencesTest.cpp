#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <limits>
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "support/TempDir.h"

using namespace testing_support;
using platform::Preferences;

namespace {
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
bool LoggedWarningContaining(const std::string& part) {
    for (const auto& l : platform::Log::Lines())
        if (l.level == platform::LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(Preferences, RoundTripsFloatsExactly) {
    TempDir dir;
    const std::string f = dir.File(Preferences::kFileName);
    const std::vector<std::pair<std::string, float>> values = {
        {"SFXVolume", 0.25f}, {"MusicVolume", 0.1f}, {"tiny", 1e-38f}, {"big", 3.4e38f},
        {"neg.zero", -0.0f}, {"third", 1.0f / 3}};
    {
        Preferences p(f);
        EXPECT_EQ(p.GetFloat("MusicVolume", 0.5f), 0.5f);  // fresh install
        ASSERT_TRUE(p.Save().ok());
        EXPECT_FALSE(std::filesystem::exists(f)) << "nothing changed, nothing written";
        for (const auto& [k, v] : values) ASSERT_TRUE(p.SetFloat(k, v)) << k;
        ASSERT_TRUE(p.Save().ok());
    }
    Preferences back(f);
    for (const auto& [k, v] : values) EXPECT_EQ(Bits(back.GetFloat(k, 99.0f)), Bits(v)) << k;
    // Sorted keys, shortest forms: the same values always give the same file.
    const auto bytes = ReadAll(f);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "MusicVolume=0.1\nSFXVolume=0.25\nbig=3.4e+38\nneg.zero=-0\nthird=0.33333334\ntiny=1e-38\n");
}

TEST(Preferences, MalformedFileFallsBackToDefaultsAndIsRewritten) {
    const std::vector<std::string> bad = {
        "garbage\n",
        "MusicVolume=loud\n",
        "MusicVolume=0.8\nSFXVolume=\n",
        "MusicVolume=nan\n",
        "MusicVolume=inf\n",
        "MusicVolume=1e999\n",
        "MusicVolume=0.8 \n",
        "Music Volume=0.8\n",
        "=0.8\n",
        std::string("MusicVolume=0.8\n\0\xff\xfe", 19),
    };
    for (const auto& text : bad) {
        TempDir dir;
        const std::string f = dir.File(Preferences::kFileName);
        WriteText(f, text);
        platform::Log::Clear();
        Preferences p(f);
        EXPECT_EQ(p.GetFloat("MusicVolume", 0.5f), 0.5f) << text;
        EXPECT_FALSE(p.HasKey("SFXVolume")) << text;
        EXPECT_TRUE(LoggedWarningContaining("preferences ignored")) << text;

        ASSERT_TRUE(p.SetFloat("SFXVolume", 0.75f));
        ASSERT_TRUE(p.Save().ok());
        const auto bytes = ReadAll(f);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "SFXVolume=0.75\n") << text;
    }
}

TEST(Preferences, AcceptsBlankLinesAndWindowsLineEnds) {
    TempDir dir;
    const std::string f = dir.File(Preferences::kFileName);
    WriteText(f, "\nMusicVolume=0.3\r\n\r\nSFXVolume=1");
    Preferences p(f);
    EXPECT_EQ(p.GetFloat("MusicVolume", 0.5f), 0.3f);
    EXPECT_EQ(p.GetFloat("SFXVolume", 0.5f), 1.0f);
}

TEST(Preferences, RefusesUnsafeKeysAndNonFiniteValues) {
    TempDir dir;
    Preferences p(dir.File(Preferences::kFileName));
    const std::vector<std::string> keys = {"", "a=b", "a b", "line\nbreak", "sl/ash", "\xc3\xa9", std::string(65, 'k')};
    for (const auto& key : keys)
        EXPECT_FALSE(p.SetFloat(key, 1.0f)) << key;
    EXPECT_TRUE(p.SetFloat(std::string(64, 'k'), 1.0f));
    EXPECT_FALSE(p.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(p.SetFloat("MusicVolume", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(p.HasKey("MusicVolume"));
}

TEST(DataFolder, OverrideThenEnvironmentThenXdgThenHome) {
    TempDir dir;
    ScopedEnv noEnv("HEXFALL_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "/xdg").c_str());
    ScopedEnv home("HOME", (dir.path() + "/home").c_str());
    platform::SetDataFolder("");

    EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/xdg/hexfall");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/xdg/hexfall")) << "created on demand";
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // invalid by the XDG rules
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/home/.local/share/hexfall");
    }
    {
        ScopedEnv env("HEXFALL_DATA_DIR", (dir.path() + "/env//").c_str());
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/env");
        platform::SetDataFolder(dir.path() + "/flag/");
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/flag");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/flag"));
        platform::SetDataFolder("");
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/env");
    }
}
