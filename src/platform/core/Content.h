#pragma once
// Reading authored content (TOML). Every error names the file, the line and the key, and is
// thrown as ContentError; the game refuses to start with that message.
#include <memory>
#include <string>
#include <vector>
#include <toml++/toml.h>
#include "platform/core/ContentError.h"
#include "platform/core/Math.h"

namespace platform {

// Where content/ and assets/ live: $HEXFALL_DATA, else "data" beside the executable, else the
// build's data folder.
std::string GameDataDir();
void SetGameDataDir(const std::string& dir);
std::string ContentPath(const std::string& relative);  // GameDataDir() + "/content/" + relative
std::string AssetPath(const std::string& relative);    // GameDataDir() + "/assets/" + relative

class ContentTable {
public:
    ContentTable(const toml::table& table, std::string file, std::string prefix = "");

    bool Has(const std::string& key) const;
    float Float(const std::string& key) const;
    float Float(const std::string& key, float fallback) const;
    int Int(const std::string& key) const;
    int Int(const std::string& key, int fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    std::vector<std::string> Strings(const std::string& key) const;
    Vec2 Vector2(const std::string& key, Vec2 fallback) const;
    Vec3 Vector3(const std::string& key, Vec3 fallback) const;
    Color ColorValue(const std::string& key, Color fallback) const;  // "#RRGGBB" or [r, g, b, a]
    ContentTable Table(const std::string& key) const;
    std::vector<ContentTable> Tables(const std::string& key) const;  // array of tables
    std::vector<std::string> Keys() const;
    // One of the given names, else an error listing them.
    int Choice(const std::string& key, const std::vector<std::string>& names) const;

    [[noreturn]] void Fail(const std::string& key, const std::string& what) const;
    const std::string& file() const { return file_; }
    const toml::table& raw() const { return *table_; }

private:
    const toml::node* Node(const std::string& key) const;
    [[noreturn]] void FailAt(const toml::node* node, const std::string& key, const std::string& what) const;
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
