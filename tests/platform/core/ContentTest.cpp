// Content errors name the file, the line and the key.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include "platform/core/Content.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// Returns a fixed text when nothing is thrown, so a read that wrongly succeeds shows up as a plain
// mismatch. Only ContentError is caught; another exception type escapes and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

const char* kEnemies = R"(speed = 2.5
name = "Slime"
[boss]
health = "lots"
scale = [1, 2]

[[wave]]
count = 3
[[wave]]
count = 1.5
)";

// Key `a` is read both as an integer and as a float: whole numbers are accepted where a float is
// asked for, but not the other way round, as the error cases further down show.
TEST(Content, ReadsValuesOfEveryKind) {
    ContentFile f = ContentFile::Parse("a = 1\nb = 2.5\nc = \"x\"\nd = true\ne = [1, 2]\ncol = \"#ff0000\"\n[t]\nk = 3\n", "content/t.toml");
    ContentTable r = f.root();
    EXPECT_EQ(r.Int("a"), 1);
    EXPECT_FLOAT_EQ(r.Float("a"), 1.0f);
    EXPECT_FLOAT_EQ(r.Float("b"), 2.5f);
    EXPECT_EQ(r.String("c"), "x");
    EXPECT_TRUE(r.Bool("d", false));
    EXPECT_EQ(r.Vector2("e", {}), (Vec2{1, 2}));
    EXPECT_EQ(r.ColorValue("col", {}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(r.Table("t").Int("k"), 3);
    EXPECT_FLOAT_EQ(r.Float("missing", 4.0f), 4.0f);
    EXPECT_EQ(r.Ints("e", 0, 5), (std::vector<int>{1, 2}));
}

TEST(Content, ErrorsNameFileLineAndKey) {
    // The text comes from memory; the path passed with it is the name that the errors carry.
    ContentFile f = ContentFile::Parse(kEnemies, "content/enemies.toml");
    ContentTable root = f.root();
    struct Case { const char* what; std::function<void()> read; std::string expected; };
    const Case cases[] = {
        {"wrong type", [&] { root.Table("boss").Float("health"); }, "content/enemies.toml:4: key 'boss.health': expected a number, found a text"},
        {"text for number", [&] { root.Int("name"); }, "content/enemies.toml:2: key 'name': expected an integer, found a text"},
        {"float for int", [&] { root.Tables("wave")[1].Int("count"); }, "content/enemies.toml:10: key 'wave[1].count': expected an integer, found a number"},
        {"missing in table", [&] { root.Table("boss").Float("armour"); }, "content/enemies.toml:3: key 'boss.armour': is missing"},
        {"missing at top", [&] { root.String("title"); }, "content/enemies.toml:1: key 'title': is missing"},
        {"bad vector", [&] { root.Table("boss").Vector3("scale", {}); root.Vector2("speed", {}); }, "content/enemies.toml:1: key 'speed': expected [x, y]"},
        {"bad choice", [&] { root.Choice("name", {"Bat", "Ghost"}); }, "content/enemies.toml:2: key 'name': 'Slime' is not one of Bat, Ghost"},
    };
    for (auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.expected) << c.what;
}

// Each case reads one key of a small file; the error must say which key, on which line, and why.
TEST(Content, NumbersMustBeFiniteAndWithinTheirBounds) {
    // One key to a line, so a key's place in the list is the line number its error must give:
    // `nan_` is 1, `ten` is 8, `col_nan` is 15. Add new keys at the end to keep the expected
    // numbers right.
    ContentFile f = ContentFile::Parse(
        "nan_ = nan\ninf_ = inf\nneg_inf = -inf\nhuge = 1e300\nover_float = 1e39\nzero = 0\nneg = -1.5\nten = 10\n"
        "big_int = 2000000\nv_nan = [1, nan]\nv_huge = [1e300, 1]\nv_neg = [1, -2]\nv3 = [0, 0, 1e300]\n"
        "col = [1, 0, 2]\ncol_nan = [nan, 0, 0]\n",
        "content/n.toml");
    ContentTable r = f.root();
    // Above leaves out its lower end and keeps its upper one: 0 is refused, 10 is accepted.
    const Bounds positive = Bounds::Above(0, 10);
    struct Case { const char* what; std::function<void()> read; std::string expected; };
    // The cases also fix the order of the checks. Finiteness comes before bounds, so nan against
    // `positive` is called not finite rather than out of range. Type comes before range, so -1.5
    // read as an integer is a wrong type. 1e39 lies inside 0 to 1e40 but exceeds the largest
    // float, about 3.4e38, and gets its own message. A fallback covers an absent key only: `nan_`
    // with a fallback of 1 still fails. Int with three arguments takes key, minimum and maximum;
    // with four, the fallback comes second.
    const Case cases[] = {
        {"nan", [&] { r.Float("nan_", positive); }, "content/n.toml:1: key 'nan_': must be a finite number, found nan"},
        {"nan, no bounds", [&] { r.Float("nan_"); }, "content/n.toml:1: key 'nan_': must be a finite number, found nan"},
        {"nan with fallback", [&] { r.Float("nan_", 1.0f); }, "content/n.toml:1: key 'nan_': must be a finite number, found nan"},
        {"inf", [&] { r.Float("inf_"); }, "content/n.toml:2: key 'inf_': must be a finite number, found inf"},
        {"-inf", [&] { r.Float("neg_inf", Bounds::Between(-1, 1)); }, "content/n.toml:3: key 'neg_inf': must be a finite number, found -inf"},
        {"huge against bounds", [&] { r.Float("huge", positive); }, "content/n.toml:4: key 'huge': must be greater than 0 and at most 10, found 1e+300"},
        {"huge, no bounds", [&] { r.Float("huge"); }, "content/n.toml:4: key 'huge': must be between -1e+30 and 1e+30, found 1e+300"},
        {"beyond a float", [&] { r.Float("over_float", Bounds::Between(0, 1e40)); }, "content/n.toml:5: key 'over_float': is too large, found 1e+39"},
        {"zero is not above 0", [&] { r.Float("zero", positive); }, "content/n.toml:6: key 'zero': must be greater than 0 and at most 10, found 0"},
        {"negative", [&] { r.Float("neg", Bounds::Between(0, 5)); }, "content/n.toml:7: key 'neg': must be between 0 and 5, found -1.5"},
        {"integer too large", [&] { r.Int("big_int", 1, 10000); }, "content/n.toml:9: key 'big_int': must be between 1 and 10000, found 2000000"},
        {"integer fallback form", [&] { r.Int("neg", 3, 0, 5); }, "content/n.toml:7: key 'neg': expected an integer, found a number"},
        {"nan in a vector", [&] { r.Vector2("v_nan", {}); }, "content/n.toml:10: key 'v_nan': must hold finite numbers, found nan"},
        {"huge in a vector", [&] { r.Vector2("v_huge", {}); }, "content/n.toml:11: key 'v_huge': holds a number too large, found 1e+300"},
        {"vector part out of bounds", [&] { r.Vector2("v_neg", {}, positive); }, "content/n.toml:12: key 'v_neg': each part must be greater than 0 and at most 10, found -2"},
        {"huge in a 3-vector", [&] { r.Vector3("v3", {}); }, "content/n.toml:13: key 'v3': holds a number too large, found 1e+300"},
        {"colour part above 1", [&] { r.ColorValue("col", {}); }, "content/n.toml:14: key 'col': each part must be between 0 and 1, found 2"},
        {"nan colour", [&] { r.ColorValue("col_nan", {}); }, "content/n.toml:15: key 'col_nan': must hold finite numbers, found nan"},
        {"integer list part out of range", [&] { r.Ints("col", 0, 1); }, "content/n.toml:14: key 'col': each must be between 0 and 1, found 2"},
        {"number in an integer list", [&] { r.Ints("v_nan", 0, 9); }, "content/n.toml:10: key 'v_nan': expected a list of integers"},
        {"integer list that is no list", [&] { r.Ints("ten", 0, 99); }, "content/n.toml:8: key 'ten': expected a list of one or more integers"},
    };
    for (auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.expected) << c.what;

    // The bounds themselves are kept: both ends of Between, the top of Above.
    EXPECT_FLOAT_EQ(r.Float("ten", positive), 10.0f);
    // The same zero that `positive` refuses passes here, since Between includes both ends.
    EXPECT_FLOAT_EQ(r.Float("zero", Bounds::Between(0, 1)), 0.0f);
    EXPECT_EQ(r.Int("ten", 10, 10), 10);
    EXPECT_FLOAT_EQ(r.Float("absent", 2.0f, positive), 2.0f);  // a fallback is not checked again
}

TEST(Content, AssetNamesMustNameAFileUnderAssets) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/assets/sprites");
    const char* svg = "<svg viewBox=\"0 0 8 8\"/>";
    std::ofstream(dir.path() + "/assets/sprites/a.svg") << svg;
    std::ofstream(dir.path() + "/assets/README.md") << "# art";
    // A valid sprite placed outside assets/, so the refusals below are due to where it lies and
    // not to a missing or malformed file.
    std::ofstream(dir.path() + "/secret.svg") << svg;
    std::filesystem::create_symlink(dir.path() + "/secret.svg", dir.path() + "/assets/sprites/out.svg");
    // A relative target is resolved from the link's own folder, so this one leads to
    // sprites/a.svg.
    std::filesystem::create_symlink("a.svg", dir.path() + "/assets/sprites/in.svg");
    // The data folder is a process-wide setting, so the old value is kept and put back at the end
    // for the tests that run afterwards.
    std::string previous = GameDataDir();
    SetGameDataDir(dir.path());
    // The doubled backslash leaves an escape for the TOML parser to decode, so the `nul` value
    // really contains a zero character. Treated as a C string, that name would end at
    // sprites/a.svg, which exists.
    ContentFile f = ContentFile::Parse("good = \"sprites/a.svg\"\nmissing = \"sprites/b.svg\"\nfolder = \"sprites\"\n"
                                       "outside = \"sprites/../../secret.svg\"\nabsolute = \"" + dir.path() + "/assets/sprites/a.svg\"\n"
                                       "list = [\"sprites/a.svg\", \"sprites/c.svg\"]\n"
                                       "nul = \"sprites/a.svg\\u0000.txt\"\nreadme = \"README.md\"\nlinkOut = \"sprites/out.svg\"\n"
                                       "linkIn = \"sprites/in.svg\"\n",
                                       "content/a.toml");
    ContentTable r = f.root();
    EXPECT_EQ(r.Asset("good"), "sprites/a.svg");
    EXPECT_EQ(r.Asset("absent", ""), "");
    // The name comes back as written in the content file, not as the link's target.
    EXPECT_EQ(r.Asset("linkIn"), "sprites/in.svg") << "a link that stays inside assets/ is a sprite";
    struct Case { const char* key; std::function<void()> read; std::string expected; };
    // The absolute path names a sprite that exists under assets/ and is still refused, because
    // names must be relative to that folder. The list case has a good first entry and a bad second
    // one, so each element has to be checked, and the error names the element at fault.
    const Case cases[] = {
        {"missing", [&] { r.Asset("missing"); }, "content/a.toml:2: key 'missing': no file 'sprites/b.svg' under assets/"},
        {"folder", [&] { r.Asset("folder"); }, "content/a.toml:3: key 'folder': no file 'sprites' under assets/"},
        {"outside", [&] { r.Asset("outside"); }, "content/a.toml:4: key 'outside': no file 'sprites/../../secret.svg' under assets/"},
        {"absolute", [&] { r.Asset("absolute"); }, "content/a.toml:5: key 'absolute': no file '" + dir.path() + "/assets/sprites/a.svg' under assets/"},
        {"list", [&] { r.Assets("list"); }, "content/a.toml:6: key 'list': no file 'sprites/c.svg' under assets/"},
        {"nul", [&] { r.Asset("nul"); }, "content/a.toml:7: key 'nul': holds a control character"},
        {"readme", [&] { r.Asset("readme"); }, "content/a.toml:8: key 'readme': 'README.md' is not a sprite (an .svg or .png file)"},
        {"linkOut", [&] { r.Asset("linkOut"); },
         "content/a.toml:9: key 'linkOut': 'sprites/out.svg' leads out of assets/ (to " + dir.path() + "/secret.svg)"},
    };
    for (auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.expected) << c.key;
    SetGameDataDir(previous);
}

TEST(Content, ParseErrorNamesFileAndLine) {
    std::string err = ErrorOf([] { ContentFile::Parse("a = 1\nb = \n", "content/broken.toml"); });
    EXPECT_EQ(err.rfind("content/broken.toml:2: ", 0), 0u) << err;
    err = ErrorOf([] { ContentFile::Parse("a = 1\na = 2\n", "content/dup.toml"); });
    EXPECT_EQ(err.rfind("content/dup.toml:2: ", 0), 0u) << err;
}

// A file read again gives what it says now: kept parses never outlive an edit, and a file that
// became broken reports its error rather than its old values.
TEST(Content, AFileReadAgainGivesItsNewText) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/content");
    // The temporary stream closes at the end of the statement, so the new text is on disk before
    // the next Load. Opening it this way also empties the old file first.
    auto write = [&](const char* text) { std::ofstream(dir.path() + "/content/t.toml", std::ios::binary) << text; };
    SetGameDataDir(dir.path());
    write("speed = 1\n");
    EXPECT_EQ(ContentFile::Load("t.toml").root().Int("speed"), 1);
    // Read twice with no edit between, so a kept parse may answer the second time, and the edit
    // below must then displace it.
    EXPECT_EQ(ContentFile::Load("t.toml").root().Int("speed"), 1);
    write("speed = 22\n");
    EXPECT_EQ(ContentFile::Load("t.toml").root().Int("speed"), 22);
    write("speed = \n");
    // The error text is taken while the scratch folder is still the data folder; the setting is
    // reset before the check.
    std::string err = ErrorOf([] { ContentFile::Load("t.toml"); });
    SetGameDataDir("");
    EXPECT_EQ(err.rfind("content/t.toml:1: ", 0), 0u) << err;
}

TEST(Content, MissingFileIsAnError) {
    SetGameDataDir("/nonexistent-hexfall-dir");
    std::string err = ErrorOf([] { ContentFile::Load("spells.toml"); });
    SetGameDataDir("");
    // The message gives the path from content/ down, without the data folder, and has no line
    // number because there was no text to parse.
    EXPECT_EQ(err, "content/spells.toml: cannot be opened");
}

}  // namespace
