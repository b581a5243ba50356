#pragma once
// Reading authored content (TOML). Every error names the file, the line and the key, and is
// thrown as ContentError; the game refuses to start with that message.
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <toml++/toml.h>
#include "platform/core/ContentError.h"
#include "platform/core/Math.h"

namespace platform {

// Where content/ and assets/ live: the folder in the environment variable the app names (if it
// named one and it is set), else "data" beside the executable, else the build's data folder.
std::string GameDataDir();
void SetGameDataDir(const std::string& dir);
void SetGameDataVariable(const std::string& name);  // e.g. "MYGAME_DATA"; call before GameDataDir
std::string ContentPath(const std::string& relative);  // GameDataDir() + "/content/" + relative
std::string AssetPath(const std::string& relative);    // GameDataDir() + "/assets/" + relative
// A relative path without ".." that names a file under assets/.
bool AssetExists(const std::string& relative);
// Why `relative` cannot be a sprite, or "" when it can: a plain relative name of an .svg or
// .png file that is really inside assets/ (no link leads out), with a size the game can read
// and within kMaxSpriteSide.
std::string SpriteProblem(const std::string& relative);

// The values a number may take. Whatever the bounds, a number must also be finite: nan, inf and
// values too large for a float are refused everywhere.
struct Bounds {
    double min = -1e30, max = 1e30;
    bool aboveMin = false;  // min itself is refused ("greater than 0")
    static Bounds Between(double min, double max) { return {min, max, false}; }
    static Bounds Above(double min, double max) { return {min, max, true}; }
    bool Holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
    std::string Describe() const;  // "must be greater than 0 and at most 100", "must be between 0 and 1"
};

class ContentTable {
public:
    ContentTable(const toml::table& table, std::string file, std::string prefix = "");

    bool Has(const std::string& key) const;
    float Float(const std::string& key) const;
    float Float(const std::string& key, float fallback) const;
    float Float(const std::string& key, Bounds bounds) const;
    float Float(const std::string& key, float fallback, Bounds bounds) const;
    int Int(const std::string& key) const;
    int Int(const std::string& key, int fallback) const;
    int Int(const std::string& key, int min, int max) const;
    int Int(const std::string& key, int fallback, int min, int max) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    std::vector<std::string> Strings(const std::string& key) const;
    std::vector<int> Ints(const std::string& key, int min, int max) const;  // a list of one or more
    Vec2 Vector2(const std::string& key, Vec2 fallback) const;
    Vec2 Vector2(const std::string& key, Vec2 fallback, Bounds each) const;
    Vec3 Vector3(const std::string& key, Vec3 fallback) const;
    Vec3 Vector3(const std::string& key, Vec3 fallback, Bounds each) const;
    // A path under assets/ that must name a sprite the game can draw (SpriteProblem).
    std::string Asset(const std::string& key) const;
    std::string Asset(const std::string& key, const std::string& fallback) const;
    std::vector<std::string> Assets(const std::string& key) const;
    Color ColorValue(const std::string& key, Color fallback) const;  // "#RRGGBB" or [r, g, b, a]
    ContentTable Table(const std::string& key) const;
    std::vector<ContentTable> Tables(const std::string& key) const;  // array of tables
    std::vector<std::string> Keys() const;
    // One of the given names, else an error listing them.
    int Choice(const std::string& key, const std::vector<std::string>& names) const;
    // Refuses the first key not among `known` ("is not WHAT"): a misspelt optional key would
    // otherwise fall back to its default without a word.
    void RefuseUnknownKeys(const std::set<std::string>& known, const std::string& what) const;

    [[noreturn]] void Fail(const std::string& key, const std::string& what) const;
    const std::string& file() const { return file_; }
    const toml::table& raw() const { return *table_; }

private:
    const toml::node* Node(const std::string& key) const;
    [[noreturn]] void FailAt(const toml::node* node, const std::string& key, const std::string& what) const;
    std::vector<float> Numbers(const std::string& key, size_t minCount, size_t maxCount, const char* shape) const;
    const toml::table* table_;
    std::string file_;
    std::string prefix_;
};

// A parsed file that keeps its table alive.
class ContentFile {
public:
    static ContentFile Load(const std::string& relativePath);   // under content/
    static ContentFile Parse(const std::string& text, const std::string& fileName);
    ContentTable root() const { return ContentTable(*table_, name_); }
    const std::string& name() const { return name_; }
private:
    std::shared_ptr<const toml::table> table_ = std::make_shared<toml::table>();  // copies share it
    std::string name_;
};

}  // namespace platform
