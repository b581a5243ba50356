// The start-up check reads every content file: the shipped folder passes, and one broken value
// in any file stops it with that file, line and key.
#include <gtest/gtest.h>
#include <string>
#include "game/SoundBank.h"
#include "platform/core/Content.h"
#include "scenes/ContentCheck.h"
#include "support/ContentCopy.h"

namespace hexfall {
namespace {

// Points the game at a content copy, with no sound file cached from an earlier folder.
struct UseFolder {
    // A member initialiser runs before the constructor's body, so this holds the old folder before
    // the new one is set.
    std::string previous = platform::GameDataDir();
    explicit UseFolder(const std::string& dir) {
        platform::SetGameDataDir(dir);
        SoundBank::Clear();
    }
    // Runs on every way out of the scope, including a failed assertion, so later tests get their
    // folder back and no sounds cached from this one.
    ~UseFolder() {
        platform::SetGameDataDir(previous);
        SoundBank::Clear();
    }
};

// An empty result means the content passed. Only content errors become text; another kind of
// exception escapes and fails the test.
std::string CheckError() {
    try {
        CheckGameContent();
    } catch (const platform::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(ContentCheck, ShippedContentPasses) {
    testing_support::ContentCopy copy;
    // Declared after the copy, so it is destroyed first: the game points back to the old folder
    // before the copy goes away.
    UseFolder use(copy.path());
    EXPECT_EQ(CheckError(), "");
}

TEST(ContentCheck, EveryFileIsReadAndItsFirstFaultNamed) {
    struct Case { const char* file; std::string from; const char* to; std::string expect; };  // to: null cuts the rest
    const Case cases[] = {
        {"sfx.toml", "[ui_click]", "[ui_clack]", "content/sfx.toml:1: key 'ui_click': is missing: the game plays this sound"},
        {"sfx.toml", "[ui_click]", "[ui_click", "content/sfx.toml:8: "},
        {"sfx.toml", "frequency = 1500", "frequency = nan", "content/sfx.toml:10: key 'ui_click.frequency': must be between 20 and 20000, found nan"},
        {"music.toml", "# Menu:", nullptr, "content/music.toml:1: key 'menu': is missing: a scene plays this music"},
        {"music.toml", "bpm = 124", "bpm = ", "content/music.toml:11: "},
        {"music.toml", "bpm = 124", "bpm = inf", "content/music.toml:11: key 'battle.bpm': must be between 30 and 300, found inf"},
        {"hero.toml", "move_speed = 4.0", "move_speed = 1e30", "content/hero.toml:5: key 'hero.move_speed': must be greater than 0 and at most 100"},
        {"enemies.toml", "mass = 1.0", "mass = 1e300", "key 'enemy[0].mass': must be greater than 0 and at most 10000, found 1e+300"},
        {"hazards.toml", "trigger_radius = 2.5", "trigger_radius = nan", "key 'flower.trigger_radius': must be a finite number"},
        {"books/FrostLedger.toml", "damage = 8.0", "damage = nan",
         "content/books/FrostLedger.toml:6: key 'damage': must be a finite number"},
        {"ads.toml", "fail_rate = 0.15", "fail_rate = -0.15", "key 'simulation.fail_rate': must be between 0 and 1"},
        {"spells.toml", "sound = \"fireball\"", "sound = \"fireballs\"", "content/spells.toml:44: key 'spell[0].sound': no sound 'fireballs' in content/sfx.toml"},
        {"spells.toml", "cooldown = 0.2", "cooldown = nan", "key 'spell[0].cooldown': must be a finite number"},
        {"spell_templates.toml", "radius = 0.3", "radius = 1e300", "key 'template[0].radius': must be greater than 0 and at most 50"},
    };
    for (const auto& c : cases) {
        // A null replacement is spelled out as text because a string cannot be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.file) + ": " + (c.to ? c.to : "(cut)"));
        // A fresh copy for each case keeps faults from adding up, so the error can come only from
        // this one edit.
        testing_support::ContentCopy copy;
        copy.Replace(c.file, c.from, c.to);
        UseFolder use(copy.path());
        std::string what = CheckError();
        // Searching backwards from position 0 matches only at the start, so the message must begin
        // with the broken file; the expected text may stand anywhere.
        EXPECT_EQ(what.rfind(std::string("content/") + c.file + ":", 0), 0u) << what;
        EXPECT_NE(what.find(c.expect), std::string::npos) << "got: " << what << "\nwanted: " << c.expect;
    }
}

}  // namespace
}  // namespace hexfall
