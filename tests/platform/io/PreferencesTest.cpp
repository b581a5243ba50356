/*
 * Checks the preferences file and the choice of data folder against real files in a temporary
 * folder. A Preferences object reads its file when built, changes stay in memory until Save, and a
 * second object on the same path shows what reached the disk. Much of this guards the user's file:
 * lines that cannot be understood survive a rewrite, and a file that cannot be read is not
 * replaced.
 */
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
// Compares floats by their bits, since == would accept 0 for -0 and so miss a lost sign.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
// Searches the whole shared log, so callers clear it first to keep out warnings from earlier
// tests.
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
        // Reading a default does not count as a change, so this Save has nothing to write and
        // creates no file.
        ASSERT_TRUE(p.Save().ok());
        EXPECT_FALSE(std::filesystem::exists(f)) << "nothing changed, nothing written";
        for (const auto& [k, v] : values) ASSERT_TRUE(p.SetFloat(k, v)) << k;
        ASSERT_TRUE(p.Save().ok());
    }
    Preferences back(f);
    // 99 is not among the saved values, so a key that failed to load cannot pass by way of its
    // default.
    for (const auto& [k, v] : values) EXPECT_EQ(Bits(back.GetFloat(k, 99.0f)), Bits(v)) << k;
    // Sorted keys, shortest forms: the same values always give the same file.
    const auto bytes = ReadAll(f);
    // Keys sort by byte value, which puts upper case before lower case: "SFXVolume" comes before
    // "big". 1/3 needs all of 0.33333334 to read back as the same float.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "MusicVolume=0.1\nSFXVolume=0.25\nbig=3.4e+38\nneg.zero=-0\nthird=0.33333334\ntiny=1e-38\n");
}

// A bad line costs only its own key; everything else in the file survives a rewrite.
TEST(Preferences, BadLinesAreKeptAndABadValueFallsBackForItsKeyAlone) {
    struct Case {
        std::string text;
        float music;            // MusicVolume read back, default 0.5
        std::string rewritten;  // the file after SFXVolume is set to 0.75
    };
    // Setting SFXVolume replaces its line where it stands, or appends one if there is none. An
    // unreadable value on that key is replaced as well, while other bad lines stay byte for byte.
    // Where the key appears twice, the new value takes the first place and the second line goes;
    // the line between keeps its "\r\n". The last row gives explicit lengths because its text
    // holds a zero byte: 16 + 3 = 19 bytes, then a newline to end the open line and 15 more for
    // the new one, 35.
    const std::vector<Case> cases = {
        {"garbage\nMusicVolume=0.8\n", 0.8f, "garbage\nMusicVolume=0.8\nSFXVolume=0.75\n"},
        {"MusicVolume=loud\n", 0.5f, "MusicVolume=loud\nSFXVolume=0.75\n"},
        {"MusicVolume=0.8\nSFXVolume=\n", 0.8f, "MusicVolume=0.8\nSFXVolume=0.75\n"},
        {"MusicVolume=nan\nSFXVolume=0.1\n", 0.5f, "MusicVolume=nan\nSFXVolume=0.75\n"},
        {"MusicVolume=inf\n", 0.5f, "MusicVolume=inf\nSFXVolume=0.75\n"},
        {"MusicVolume=1e999\n", 0.5f, "MusicVolume=1e999\nSFXVolume=0.75\n"},
        {"MusicVolume=0.8 \n", 0.5f, "MusicVolume=0.8 \nSFXVolume=0.75\n"},
        {"Music Volume=0.8\n", 0.5f, "Music Volume=0.8\nSFXVolume=0.75\n"},
        {"=0.8\n", 0.5f, "=0.8\nSFXVolume=0.75\n"},
        {"SFXVolume=0.2\r\nfuture.key=3\r\nSFXVolume=0.3\n", 0.5f, "SFXVolume=0.75\nfuture.key=3\r\n"},
        {std::string("MusicVolume=0.8\n\0\xff\xfe", 19), 0.8f,
         std::string("MusicVolume=0.8\n\0\xff\xfe\nSFXVolume=0.75\n", 35)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string f = dir.File(Preferences::kFileName);
        WriteText(f, c.text);
        platform::Log::Clear();
        Preferences p(f);
        EXPECT_EQ(p.GetFloat("MusicVolume", 0.5f), c.music) << c.text;
        // Only the row with "future.key" has no bad line: an unknown key, a repeated key and
        // "\r\n" ends give no warning.
        const bool clean = c.text.find("future") != std::string::npos;
        EXPECT_EQ(LoggedWarningContaining("preferences: " + f + " line"), !clean) << c.text;

        // Saving unchanged must leave even odd bytes and line ends as they were, so loading alone
        // does not tidy the file.
        ASSERT_TRUE(p.Save().ok());
        EXPECT_EQ(ReadAll(f), std::vector<uint8_t>(c.text.begin(), c.text.end())) << "no change, no write: " << c.text;
        ASSERT_TRUE(p.SetFloat("SFXVolume", 0.75f));
        ASSERT_TRUE(p.Save().ok());
        const auto bytes = ReadAll(f);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.rewritten) << c.text;
    }
}

TEST(Preferences, AFileThatCannotBeReadIsNotWrittenOver) {
    TempDir dir;
    const std::string f = dir.File(Preferences::kFileName);
    // Makes the read fail for any user, root included, which removing read permission would not.
    std::filesystem::create_directories(f);  // a folder where the file belongs
    platform::Log::Clear();
    Preferences p(f);
    EXPECT_TRUE(LoggedWarningContaining("preferences ignored"));
    EXPECT_EQ(p.GetFloat("MusicVolume", 0.5f), 0.5f);
    // The value is still accepted in memory; the refusal comes at Save.
    ASSERT_TRUE(p.SetFloat("MusicVolume", 0.2f));
    auto s = p.Save();
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find("not written over"), std::string::npos) << s.error();
    EXPECT_TRUE(std::filesystem::is_directory(f));
}

TEST(Preferences, AcceptsBlankLinesAndWindowsLineEnds) {
    TempDir dir;
    const std::string f = dir.File(Preferences::kFileName);
    // The last line has no line end and must count all the same.
    WriteText(f, "\nMusicVolume=0.3\r\n\r\nSFXVolume=1");
    Preferences p(f);
    EXPECT_EQ(p.GetFloat("MusicVolume", 0.5f), 0.3f);
    EXPECT_EQ(p.GetFloat("SFXVolume", 0.5f), 1.0f);
}

TEST(Preferences, TextsReadBackBesideNumbersAndUnsafeTextsAreRefused) {
    TempDir dir;
    const std::string f = dir.File(Preferences::kFileName);
    // The quotes mark a value as text and a bare value is a number. Each getter returns its
    // default for the other kind and does not convert.
    WriteText(f, "MusicVolume=0.3\nLeaderboardServer=\"http://127.0.0.1:8787\"\n");
    platform::Log::Clear();
    {
        Preferences p(f);
        EXPECT_FALSE(LoggedWarningContaining("preferences"));
        EXPECT_EQ(p.GetText("LeaderboardServer"), "http://127.0.0.1:8787");
        EXPECT_EQ(p.GetText("MusicVolume", "none"), "none");  // a number is no text
        EXPECT_EQ(p.GetFloat("LeaderboardServer", 0.5f), 0.5f);
        // Each of these would break the one-line quoted form or its limits: a quote, a line break,
        // bytes outside ASCII, and a text of 257 characters.
        for (const std::string& bad : std::vector<std::string>{"quote\"inside", "line\nbreak", "caf\xc3\xa9", std::string(257, 'x')})
            EXPECT_FALSE(p.SetText("Name", bad)) << bad;
        ASSERT_TRUE(p.SetText("LeaderboardServer", "https://boards.example"));
        ASSERT_TRUE(p.SetText("Other", ""));
        ASSERT_TRUE(p.Save().ok());
    }
    Preferences back(f);
    EXPECT_EQ(back.GetFloat("MusicVolume", 0.5f), 0.3f);
    EXPECT_EQ(back.GetText("LeaderboardServer"), "https://boards.example");
    EXPECT_TRUE(back.HasKey("Other"));
}

TEST(Preferences, RefusesUnsafeKeysAndNonFiniteValues) {
    TempDir dir;
    Preferences p(dir.File(Preferences::kFileName));
    // "=" and line breaks are part of the file's own syntax, so a key holding one could not be
    // read back. The 65-character key is one over the limit, as the 64-character key accepted
    // below shows.
    const std::vector<std::string> keys = {"", "a=b", "a b", "line\nbreak", "sl/ash", "\xc3\xa9", std::string(65, 'k')};
    for (const auto& key : keys)
        EXPECT_FALSE(p.SetFloat(key, 1.0f)) << key;
    EXPECT_TRUE(p.SetFloat(std::string(64, 'k'), 1.0f));
    EXPECT_FALSE(p.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(p.SetFloat("MusicVolume", std::numeric_limits<float>::infinity()));
    // A refused value leaves no trace of its key, so later reads still get the default.
    EXPECT_FALSE(p.HasKey("MusicVolume"));
}

TEST(DataFolder, OverrideThenEnvironmentThenXdgThenHome) {
    TempDir dir;
    ScopedEnv noEnv("HEXFALL_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() + "/xdg").c_str());
    ScopedEnv home("HOME", (dir.path() + "/home").c_str());
    platform::SetDataFolder("");

    // Under XDG_DATA_HOME or HOME the game adds a folder of its own, whereas a path from its own
    // variable or from SetDataFolder is used as it is.
    EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/xdg/hexfall");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/xdg/hexfall")) << "created on demand";
    {
        // The relative path is passed over and the choice falls to HOME, as if the variable were
        // not set.
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // invalid by the XDG rules
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/home/.local/share/hexfall");
    }
    {
        ScopedEnv env("HEXFALL_DATA_DIR", (dir.path() + "/env//").c_str());
        // Trailing slashes are trimmed, so "/env//" and "/env" give the same path for callers to
        // build on.
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/env");
        platform::SetDataFolder(dir.path() + "/flag/");
        // The folder set in code wins although the environment variable is still set.
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/flag");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/flag"));
        platform::SetDataFolder("");
        EXPECT_EQ(platform::PersistentDataPath(), dir.path() + "/env");
    }
}
