/*
 * Locates the game's data directory, loads TOML files from it and reads typed, checked values out
 * of their tables. ContentFile::Load reads the text and hands it to Parse unless the same text was
 * parsed before; a ContentTable then wraps one table together with its file name and key prefix.
 * The getters look a key up through Node and report trouble through FailAt, which throws a
 * ContentError with file, line and full key. Getters with a fallback use it only when the key is
 * absent, so a present but wrong value still fails. The data directory and the parsed files are
 * process-wide state.
 */
#include "platform/core/Content.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <unistd.h>
#include <fmt/format.h>
#include "platform/core/SpriteFile.h"
#include "platform/core/TextFormat.h"

namespace platform {
namespace {
std::string g_dataDir;
std::string g_dataVariable;

// Relies on the /proc/self/exe link; where that cannot be read, the current directory stands in.
std::string ExecutableDir() {
    char buf[4096];
    // readlink does not terminate what it writes, so one byte is kept free for the zero added
    // below.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path().string();
}

// Casting a double beyond the float range is undefined, so it is compared instead.
bool FitsFloat(double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); }

// The wording, article included, is made to follow "found" in the error messages.
const char* TypeName(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::string: return "a text";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::array: return "a list";
        case toml::node_type::table: return "a table";
        default: return "a value";
    }
}
}  // namespace

// The first source that applies wins: a directory already known, the environment variable, a data
// folder beside the executable, then the default. The answer is stored, so later changes to the
// variable or its name have no effect while a directory is known. A variable that is set but empty
// is passed over.
std::string GameDataDir() {
    if (!g_dataDir.empty()) return g_dataDir;
    if (const char* env = g_dataVariable.empty() ? nullptr : std::getenv(g_dataVariable.c_str()); env && *env)
        return g_dataDir = env;
    std::string beside = ExecutableDir() + "/data";
    // Only a data folder that holds content is accepted, so an unrelated folder of that name does
    // not end the search.
    if (std::filesystem::exists(beside + "/content")) return g_dataDir = beside;
#ifdef HEXFALL_DEFAULT_DATA_DIR
    return g_dataDir = HEXFALL_DEFAULT_DATA_DIR;
#else
    return g_dataDir = "data";
#endif
}
// An empty string makes the next GameDataDir call search again.
void SetGameDataDir(const std::string& dir) { g_dataDir = dir; }
void SetGameDataVariable(const std::string& name) { g_dataVariable = name; }
std::string ContentPath(const std::string& rel) { return GameDataDir() + "/content/" + rel; }
std::string AssetPath(const std::string& rel) { return GameDataDir() + "/assets/" + rel; }

// Parsed files are kept by path with the text they came from: a scene built again (or a menu
// that reads ahead for the game) does not parse the same text twice, and a changed file is
// parsed anew.
ContentFile ContentFile::Load(const std::string& rel) {
    std::string path = ContentPath(rel);
    // Opened at the end, so that tellg gives the size and the text can be read in one go.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError(fmt::format("content/{}: cannot be opened", rel));
    // tellg reports failure as -1; the clamp keeps that from becoming a huge size_t.
    std::string text(size_t(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    // A read that comes up short sets the fail state, so a partly read file is refused.
    if (!in) throw ContentError(fmt::format("content/{}: cannot be read", rel));
    struct Parsed {
        std::string text;
        ContentFile file;
    };
    static std::map<std::string, Parsed> parsed;
    // The text itself is compared, so the file is read on each call and only the parsing is saved.
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == text) return it->second.file;
    // Parse throws before the map is touched, so a broken file leaves the earlier entry in place.
    ContentFile file = Parse(text, "content/" + rel);
    parsed[path] = Parsed{std::move(text), file};
    return file;
}

// Turns the parser's exception into a ContentError that starts with file and line, so callers deal
// with one error type for syntax and for values. The table is const and shared, which lets copies
// of the ContentFile use the same parsed data.
ContentFile ContentFile::Parse(const std::string& text, const std::string& fileName) {
    ContentFile f;
    f.name_ = fileName;
    try {
        f.table_ = std::make_shared<const toml::table>(toml::parse(text, fileName));
    } catch (const toml::parse_error& e) {
        throw ContentError(fmt::format("{}:{}: {}", fileName, e.source().begin.line, std::string(e.description())));
    }
    return f;
}

// Keeps a pointer to the table, not a copy, so the parsed data must outlive this object and the
// child tables made from it.
ContentTable::ContentTable(const toml::table& t, std::string file, std::string prefix)
    : table_(&t), file_(std::move(file)), prefix_(std::move(prefix)) {}

const toml::node* ContentTable::Node(const std::string& key) const { return table_->get(key); }
bool ContentTable::Has(const std::string& key) const { return Node(key) != nullptr; }

// Must not return: the getters dereference the node right after their checks, counting on the
// throw. A missing key has no node, so the line where the table begins is given instead.
void ContentTable::FailAt(const toml::node* node, const std::string& key, const std::string& what) const {
    auto line = node ? node->source().begin.line : table_->source().begin.line;
    throw ContentError(fmt::format("{}:{}: key '{}{}': {}", file_, line, prefix_, key, what));
}
void ContentTable::Fail(const std::string& key, const std::string& what) const { FailAt(Node(key), key, what); }

// With aboveMin the lower end itself is excluded: min 0 and max 5 is worded as greater than 0 and
// at most 5.
std::string Bounds::Describe() const {
    if (aboveMin) return fmt::format("must be greater than {} and at most {}", min, max);
    return fmt::format("must be between {} and {}", min, max);
}

float ContentTable::Float(const std::string& key) const { return Float(key, Bounds{}); }
float ContentTable::Float(const std::string& key, float fb) const { return Has(key) ? Float(key) : fb; }

// Whole numbers are accepted as well, so a file may write 2 for 2.0. TOML also allows nan and inf,
// which are refused before the bounds are looked at.
float ContentTable::Float(const std::string& key, Bounds bounds) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    if (!n->is_number()) FailAt(n, key, fmt::format("expected a number, found {}", TypeName(*n)));
    double v = *n->value<double>();
    if (!std::isfinite(v)) FailAt(n, key, fmt::format("must be a finite number, found {}", v));
    if (!bounds.Holds(v)) FailAt(n, key, fmt::format("{}, found {}", bounds.Describe(), v));
    // 1e300 is a fine double but an infinite float.
    if (!FitsFloat(v)) FailAt(n, key, fmt::format("is too large, found {}", v));
    return float(v);
}
// The fallback is returned as it stands, without being held to the bounds.
float ContentTable::Float(const std::string& key, float fb, Bounds bounds) const { return Has(key) ? Float(key, bounds) : fb; }

// A floating-point value is refused even when it is whole: 2.0 does not pass for 2.
int ContentTable::Int(const std::string& key) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    if (!n->is_integer()) FailAt(n, key, fmt::format("expected an integer, found {}", TypeName(*n)));
    int64_t v = *n->value<int64_t>();
    // TOML integers have 64 bits, so the range is checked before narrowing to int.
    if (v < INT32_MIN || v > INT32_MAX) FailAt(n, key, "is out of range");
    return int(v);
}
int ContentTable::Int(const std::string& key, int fb) const { return Has(key) ? Int(key) : fb; }

// Both ends are allowed values. The key is looked up again by Fail so that the error carries the
// value's line.
int ContentTable::Int(const std::string& key, int min, int max) const {
    int v = Int(key);
    if (v < min || v > max) Fail(key, fmt::format("must be between {} and {}, found {}", min, max, v));
    return v;
}
int ContentTable::Int(const std::string& key, int fb, int min, int max) const { return Has(key) ? Int(key, min, max) : fb; }

bool ContentTable::Bool(const std::string& key, bool fb) const {
    const toml::node* n = Node(key);
    if (!n) return fb;
    if (!n->is_boolean()) FailAt(n, key, fmt::format("expected true or false, found {}", TypeName(*n)));
    return *n->value<bool>();
}

std::string ContentTable::String(const std::string& key) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    if (!n->is_string()) FailAt(n, key, fmt::format("expected a text, found {}", TypeName(*n)));
    return *n->value<std::string>();
}
std::string ContentTable::String(const std::string& key, const std::string& fb) const { return Has(key) ? String(key) : fb; }

// An empty list is accepted and gives an empty result, unlike in Ints.
std::vector<std::string> ContentTable::Strings(const std::string& key) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    auto* arr = n->as_array();
    if (!arr) FailAt(n, key, fmt::format("expected a list of texts, found {}", TypeName(*n)));
    std::vector<std::string> out;
    for (auto& e : *arr) {
        // Passing the element instead of the list gives the error the element's own line, which
        // matters for lists written over several lines.
        if (!e.is_string()) FailAt(&e, key, "expected a list of texts");
        out.push_back(*e.value<std::string>());
    }
    return out;
}

std::vector<int> ContentTable::Ints(const std::string& key, int min, int max) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    auto* arr = n->as_array();
    if (!arr || arr->empty()) FailAt(n, key, "expected a list of one or more integers");
    std::vector<int> out;
    for (auto& e : *arr) {
        if (!e.is_integer()) FailAt(&e, key, "expected a list of integers");
        int64_t v = *e.value<int64_t>();
        // Compared while still 64 bits wide, so a huge number cannot wrap into the allowed range.
        if (v < min || v > max) FailAt(&e, key, fmt::format("each must be between {} and {}, found {}", min, max, v));
        out.push_back(int(v));
    }
    return out;
}

// Shared by the vector and colour getters. The shape text only words the errors; the counts decide
// what is accepted. A missing key, a value that is no list and a wrong length all give the same
// message, so n may be null in that call.
std::vector<float> ContentTable::Numbers(const std::string& key, size_t minCount, size_t maxCount, const char* shape) const {
    const toml::node* n = Node(key);
    auto* arr = n ? n->as_array() : nullptr;
    if (!arr || arr->size() < minCount || arr->size() > maxCount) FailAt(n, key, fmt::format("expected {}", shape));
    std::vector<float> out;
    for (auto& e : *arr) {
        if (!e.is_number()) FailAt(n, key, fmt::format("expected {} of numbers", shape));
        double d = *e.value<double>();
        if (!std::isfinite(d)) FailAt(n, key, fmt::format("must hold finite numbers, found {}", d));
        if (!FitsFloat(d)) FailAt(n, key, fmt::format("holds a number too large, found {}", d));
        out.push_back(float(d));
    }
    return out;
}

Vec2 ContentTable::Vector2(const std::string& key, Vec2 fb) const { return Vector2(key, fb, Bounds{}); }
Vec2 ContentTable::Vector2(const std::string& key, Vec2 fb, Bounds each) const {
    if (!Has(key)) return fb;
    auto v = Numbers(key, 2, 2, "[x, y]");
    for (float x : v)
        if (!each.Holds(x)) Fail(key, fmt::format("each part {}, found {}", each.Describe(), x));
    return {v[0], v[1]};
}

Vec3 ContentTable::Vector3(const std::string& key, Vec3 fb) const { return Vector3(key, fb, Bounds{}); }
Vec3 ContentTable::Vector3(const std::string& key, Vec3 fb, Bounds each) const {
    if (!Has(key)) return fb;
    auto v = Numbers(key, 2, 3, "[x, y, z]");
    for (float x : v)
        if (!each.Holds(x)) Fail(key, fmt::format("each part {}, found {}", each.Describe(), x));
    // Padding follows the bounds check: [3, 4] becomes (3, 4, 0), and the added 0 is not itself
    // held to the bounds.
    v.resize(3, 0.0f);
    return {v[0], v[1], v[2]};
}

// Accepts an HTML colour text or a list of three or four parts from 0 to 1; an absent key gives
// the fallback.
Color ContentTable::ColorValue(const std::string& key, Color fb) const {
    const toml::node* n = Node(key);
    if (!n) return fb;
    if (n->is_string()) {
        Color c = fb;
        if (!TryParseHtmlColor(*n->value<std::string>(), c)) FailAt(n, key, "expected an HTML colour such as \"#ff8800\"");
        return c;
    }
    if (!n->is_array()) FailAt(n, key, "expected a colour text or [r, g, b, a]");
    auto v = Numbers(key, 3, 4, "a colour text or [r, g, b, a]");
    for (float x : v)
        if (!(x >= 0 && x <= 1)) Fail(key, fmt::format("each part must be between 0 and 1, found {}", x));
    // Alpha defaults to 1, so [1, 0.5, 0] becomes the opaque colour (1, 0.5, 0, 1).
    v.resize(4, 1.0f);
    return {v[0], v[1], v[2], v[3]};
}

// Any ".." part is refused, even in a path such as a/../b.png that would end up inside. Symbolic
// links are followed here; SpriteProblem checks where they lead.
bool AssetExists(const std::string& relative) {
    std::filesystem::path p(relative);
    if (relative.empty() || p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;  // stays inside assets/
    // With an error code, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(AssetPath(relative), ec);
}

// Returns an empty string when no check objects, otherwise a reason worded to follow the key in an
// error. Checks on the name come first; reading and measuring the whole file comes last.
std::string SpriteProblem(const std::string& relative) {
    namespace fs = std::filesystem;
    for (char c : relative)
        if (static_cast<unsigned char>(c) < 0x20) return "holds a control character";  // a NUL would end the name early
    if (!AssetExists(relative)) return fmt::format("no file '{}' under assets/", relative);
    if (!IsSpriteFileName(relative)) return fmt::format("'{}' is not a sprite (an .svg or .png file)", relative);
    std::error_code ec;
    // Both paths are resolved through their symbolic links, so the comparison below works on real
    // locations.
    fs::path folder = fs::canonical(AssetPath(""), ec);
    // Skipped when the folder failed, since a second, successful call would clear the first error.
    fs::path file = ec ? fs::path() : fs::canonical(AssetPath(relative), ec);
    if (ec) return fmt::format("'{}' cannot be resolved ({})", relative, ec.message());
    // Compares whole path components: for /g/assets, the file /g/assets-old/a.png differs at the
    // second one and is refused. The file lies inside only when the folder's components are used
    // up.
    auto [end, at] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (end != folder.end()) return fmt::format("'{}' leads out of assets/ (to {})", relative, file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open shows up here, as it sets the fail state without reaching the end of the file.
    if (!in.good() && !in.eof()) return fmt::format("'{}' cannot be read", relative);
    SpriteFileSize size = MeasureSpriteFile(bytes, IsSvgFileName(relative));
    if (!size.ok()) return fmt::format("'{}' {}", relative, size.problem);
    return "";
}

std::string ContentTable::Asset(const std::string& key) const {
    std::string v = String(key);
    if (std::string why = SpriteProblem(v); !why.empty()) Fail(key, why);
    return v;
}
// The fallback is not checked against the disk.
std::string ContentTable::Asset(const std::string& key, const std::string& fb) const { return Has(key) ? Asset(key) : fb; }

// One bad entry fails the whole list, and the error carries the line of the list.
std::vector<std::string> ContentTable::Assets(const std::string& key) const {
    auto list = Strings(key);
    for (auto& v : list)
        if (std::string why = SpriteProblem(v); !why.empty()) Fail(key, why);
    return list;
}

// The child's prefix grows with each level: Table("boss") and then Table("gun") report a key as
// boss.gun.key.
ContentTable ContentTable::Table(const std::string& key) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    auto* t = n->as_table();
    if (!t) FailAt(n, key, fmt::format("expected a table, found {}", TypeName(*n)));
    return ContentTable(*t, file_, prefix_ + key + ".");
}

// Entries are numbered from 0 in the prefix, so a key in the third entry of enemies is reported as
// enemies[2].key.
std::vector<ContentTable> ContentTable::Tables(const std::string& key) const {
    const toml::node* n = Node(key);
    if (!n) FailAt(nullptr, key, "is missing");
    auto* arr = n->as_array();
    if (!arr) FailAt(n, key, fmt::format("expected a list of tables, found {}", TypeName(*n)));
    std::vector<ContentTable> out;
    size_t i = 0;
    for (auto& e : *arr) {
        auto* t = e.as_table();
        if (!t) FailAt(&e, key, "expected a list of tables");
        out.emplace_back(*t, file_, fmt::format("{}{}[{}].", prefix_, key, i++));
    }
    return out;
}

// toml::table keeps its keys sorted, so they come out by name and not in the order of the file.
std::vector<std::string> ContentTable::Keys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : *table_) out.emplace_back(k.str());
    return out;
}

// Catches misspelt keys, which getters with a fallback would silently treat as absent. It looks at
// this table's own keys, not inside nested tables, and stops at the first unknown one.
void ContentTable::RefuseUnknownKeys(const std::set<std::string>& known, const std::string& what) const {
    for (auto& [k, v] : *table_)
        if (!known.count(std::string(k.str()))) FailAt(&v, std::string(k.str()), "is not " + what);
}

// Returns the position in names, so the order of that list must agree with what the caller makes
// of the number. The match is exact, including case.
int ContentTable::Choice(const std::string& key, const std::vector<std::string>& names) const {
    std::string v = String(key);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v) return int(i);
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
    Fail(key, fmt::format("'{}' is not one of {}", v, list));
}

}  // namespace platform
