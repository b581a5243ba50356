// Content errors name the file, the line and the key.
#include <gtest/gtest.h>
#include "platform/core/Content.h"
#include <filesystem>
#include <fstream>
#include "support/TempDir.h"

using namespace platform;

namespace {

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
}

TEST(Content, ErrorsNameFileLineAndKey) {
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
    auto write = [&](const char* text) { std::ofstream(dir.path() + "/content/t.toml", std::ios::binary) << text; };
    SetGameDataDir(dir.path());
    write("speed = 1\n");
    EXPECT_EQ(ContentFile::Load("t.toml").root().Int("speed"), 1);
    EXPECT_EQ(ContentFile::Load("t.toml").root().Int("speed"), 1);
    write("speed = 22\n");
    EXPECT_EQ(ContentFile::Load("t.toml").root().Int("speed"), 22);
    write("speed = \n");
    std::string err = ErrorOf([] { ContentFile::Load("t.toml"); });
    SetGameDataDir("");
    EXPECT_EQ(err.rfind("content/t.toml:1: ", 0), 0u) << err;
}

TEST(Content, MissingFileIsAnError) {
    SetGameDataDir("/nonexistent-hexfall-dir");
    std::string err = ErrorOf([] { ContentFile::Load("spells.toml"); });
    SetGameDataDir("");
    EXPECT_EQ(err, "content/spells.toml: cannot be opened");
}

}  // namespace
