// The start-up check reads every content file: the shipped folder passes, and one broken value
// in any file stops it with that file, line and key.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "game/SoundBank.h"
#include "platform/core/Content.h"
#include "scenes/ContentCheck.h"
#include "support/ContentCopy.h"

namespace hexfall {
namespace {

// Points the game at a content copy, with no sound file cached from an earlier folder.
struct UseFolder {
    // A member initialiser runs before the constructor's body, so this holds the folder in use
    // before the switch.
    std::string previous = platform::GameDataDir();
    explicit UseFolder(const std::string& dir) {
        platform::SetGameDataDir(dir);
        SoundBank::Clear();
    }
    // The folder is put back before the sounds are dropped, so nothing loaded from the copy
    // outlasts the test. Each test declares its UseFolder after its ContentCopy, and locals are
    // destroyed in reverse order, so the game has left the copy's folder by the time the copy
    // itself is destroyed.
    ~UseFolder() {
        platform::SetGameDataDir(previous);
        SoundBank::Clear();
    }
};

// Turns the check into a string to compare: the message of the ContentError it throws, or an empty
// string when it returns normally. An exception of another type is not caught here and fails the
// test that called.
std::string CheckError() {
    try {
        CheckGameContent();
    } catch (const platform::ContentError& e) {
        return e.what();
    }
    return "";
}

// The baseline for the cases below: an unaltered copy gives no error, so an error there comes from
// the one edit made.
TEST(ContentCheck, ShippedContentPasses) {
    testing_support::ContentCopy copy;
    UseFolder use(copy.path());
    EXPECT_EQ(CheckError(), "");
}

TEST(ContentCheck, EveryFileIsReadAndItsFirstFaultNamed) {
    // Since null means a cut, to is a plain pointer and not a std::string. The expect text is only
    // a part of the message, so a case may leave out the line number or whatever else it does not
    // pin down.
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
        {"horde.toml", "size = 0.45", "size = nan", "content/horde.toml:25: key 'enemy.size': must be a finite number"},
        {"hazards.toml", "trigger_radius = 2.5", "trigger_radius = nan", "key 'flower.trigger_radius': must be a finite number"},
        {"books/FrostLedger.toml", "damage = 8.0", "damage = nan",
         "content/books/FrostLedger.toml:6: key 'damage': must be a finite number"},
        {"ads.toml", "fail_rate = 0.15", "fail_rate = -0.15", "key 'simulation.fail_rate': must be between 0 and 1"},
        {"spells.toml", "sound = \"fireball\"", "sound = \"fireballs\"", "content/spells.toml:44: key 'spell[0].sound': no sound 'fireballs' in content/sfx.toml"},
        {"spells.toml", "cooldown = 0.2", "cooldown = nan", "key 'spell[0].cooldown': must be a finite number"},
        {"spell_templates.toml", "radius = 0.3", "radius = 1e300", "key 'template[0].radius': must be greater than 0 and at most 50"},
        // A misspelt key is refused wherever it stands, not left to fall back to its default.
        {"enemies.toml", "base_speed = 3.5", "base_sped = 3.5", "content/enemies.toml:73: key 'enemy[0].base_sped': is not a field of an enemy"},
        {"enemies.toml", "rise = 0.7", "rse = 0.7", "content/enemies.toml:47: key 'floating_number.rse': is not a field of the floating numbers"},
        {"hero.toml", "smooth_time = 0.15", "smooth_tme = 0.15", "content/hero.toml:11: key 'camera.smooth_tme': is not a field of the camera"},
        {"hero.toml", "[camera]", "[camera]\n[cam]", "key 'cam': is not a table of hero.toml"},
        {"hazards.toml", "owned_spell_book = ", "owned_book = ", "content/hazards.toml:37: key 'spell_book.owned_book': is not a field of the spell books"},
        {"ads.toml", "auto_close = false", "auto_clos = false", "content/ads.toml:23: key 'simulation.auto_clos': is not a field of the ad simulation"},
        {"books/FrostLedger.toml", "damage = 8.0", "damag = 8.0", "content/books/FrostLedger.toml:6: key 'damag': is not a field of a spell book"},
        {"spell_templates.toml", "spin = 20", "spinn = 20", "content/spell_templates.toml:85: key 'template["},
        {"spell_templates.toml", "spin = 20", "spinn = 20", ".spinn': is not a field of a spell template"},
        {"spell_templates.toml", "needs = [", "need = [", "key 'unique[0].need': is not a field of a unique spell's recipe"},
        {"spells.toml", "\n[[spell]]", "\n[[spel]]", "key 'spel': is not a table of spells.toml"},
        // A sprite is a plain name of an .svg or .png file.
        {"spells.toml", "icon = \"sprites/icons/spell_fireball.svg\"", "icon = \"sprites/icons/spell_fireball.svg\\u0000.txt\"",
         "content/spells.toml:41: key 'spell[0].icon': holds a control character"},
        {"spells.toml", "icon = \"sprites/icons/spell_fireball.svg\"", "icon = \"README.md\"",
         "content/spells.toml:41: key 'spell[0].icon': 'README.md' is not a sprite (an .svg or .png file)"},
        // The save keeps the owned book by its id.
        {"books/StormPsalter.toml", "id = 3", "id = 2", "content/books/StormPsalter.toml:2: key 'id': 2 is the id of \"FrostLedger\" already"},
        {"hazards.toml", "books = [\"EmberCodex\",", "books = [\"FrostLedger\", \"EmberCodex\",",
         "key 'spell_book.books': \"FrostLedger\" is listed twice"},
    };
    // Each case starts from a fresh copy, so the edits never add up and the error can only be
    // about this one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + (c.to ? c.to : "(cut)"));
        testing_support::ContentCopy copy;
        copy.Replace(c.file, c.from, c.to);
        // Made after the edit, so the check reads the altered file, and destroyed at the end of
        // each round, before the next copy is made.
        UseFolder use(copy.path());
        std::string what = CheckError();
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file. It matters for the cases whose expect holds
        // just the key: those would otherwise pass with another file blamed.
        EXPECT_EQ(what.rfind(std::string("content/") + c.file + ":", 0), 0u) << what;
        EXPECT_NE(what.find(c.expect), std::string::npos) << "got: " << what << "\nwanted: " << c.expect;
    }
}

// A sprite names a file that is really inside assets/, and one whose size is declared and
// bounded: measuring a huge one by rasterising it cost close to a gigabyte at start.
TEST(ContentCheck, SpritesStayInsideAssetsAndWithinTheSizeBound) {
    namespace fs = std::filesystem;
    const std::string icon = "icon = \"sprites/icons/spell_fireball.svg\"";
    struct Case { const char* name; const char* svg; std::string expect; };
    // The first size comes from the viewBox alone. In the second, width and height win over a 5 x
    // 5 viewBox, and one side over the bound is enough to refuse it. The third has a rectangle
    // with a size, but the svg element itself declares none. The last is exactly 4096 wide, so the
    // bound is inclusive.
    const Case cases[] = {
        {"huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 15000 15000\"/>",
         "key 'spell[0].icon': 'sprites/huge.svg' is 15000 x 15000: a sprite is at most 4096 pixels on a side"},
        {"wide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"20\" viewBox=\"0 0 5 5\"/>",
         "'sprites/wide.svg' is 100000 x 20: a sprite is at most 4096"},
        {"sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"9\" height=\"9\"/></svg>",
         "'sprites/sizeless.svg' declares no size"},
        {"fits.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4096 64\"/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ContentCopy copy;
        copy.OwnAssets();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the check opens it.
        std::ofstream(copy.path() + "/assets/sprites/" + c.name) << c.svg;
        // The pointer from c_str() belongs to a temporary string that lives until this statement
        // ends, which covers the call.
        copy.Replace("spells.toml", icon, ("icon = \"sprites/" + std::string(c.name) + "\"").c_str());
        UseFolder use(copy.path());
        std::string what = CheckError();
        // An empty expect marks the sprite that must be accepted; searching for an empty string
        // would succeed on any message.
        if (c.expect.empty()) {
            EXPECT_EQ(what, "");
        } else {
            EXPECT_EQ(what.rfind("content/spells.toml:41: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
        }
    }
    // Links: one within assets/ is a sprite like any other; one that leads out is refused.
    for (bool out : {false, true}) {
        SCOPED_TRACE(out ? "link out" : "link within");
        testing_support::ContentCopy copy;
        copy.OwnAssets();
        const std::string inside = copy.path() + "/assets/sprites/icons/spell_fireball.svg";
        // Beside assets/ but still in the copy's folder, so the boundary under test is assets/ and
        // not the content copy as a whole.
        const std::string outside = copy.path() + "/elsewhere.svg";
        // The same picture in both places: type and size are equal, so the target's location is
        // all that separates the two rounds. Copying before linking also keeps the link from
        // dangling.
        fs::copy_file(inside, outside);
        // The target comes first, then the link. The link itself sits in assets/sprites/ in both
        // rounds, so its path alone cannot tell them apart; the check has to follow it.
        fs::create_symlink(out ? outside : inside, copy.path() + "/assets/sprites/linked.svg");
        copy.Replace("spells.toml", icon, "icon = \"sprites/linked.svg\"");
        UseFolder use(copy.path());
        std::string what = CheckError();
        if (out) {
            EXPECT_NE(what.find("content/spells.toml:41: key 'spell[0].icon': 'sprites/linked.svg' leads out of assets/"),
                      std::string::npos) << what;
        } else {
            EXPECT_EQ(what, "");
        }
    }
}

}  // namespace
}  // namespace hexfall
