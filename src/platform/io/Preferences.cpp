/*
 * Keeps number and text settings in memory and in a small file of key=value lines. The constructor
 * loads the file; Parse keeps each raw line in lines_ and puts the values it understood in values_
 * and texts_. The setters update those maps and note the key in changed_, and Save writes what
 * Text renders. Lines whose key was not changed go back as they were read, so broken or unknown
 * lines survive a save.
 */
#include "platform/io/Preferences.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace platform {
namespace {

// A larger file counts as unreadable, which also makes Save refuse.
constexpr size_t kMaxFileBytes = 64 * 1024;

}  // namespace

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) { Load(); }

std::string Preferences::DefaultPath() { return PersistentDataPath() + "/" + kFileName; }

// With '=' and line breaks ruled out, Parse can split at the first '=' and get back the key that
// LineOf wrote.
bool Preferences::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

void Preferences::Load() {
    auto bytes = ReadFileBytes(path_, kMaxFileBytes);
    if (!bytes) {
        // No file is the normal first run. Any other fault is remembered, so that Save does not
        // replace settings that could not be read.
        if (!bytes.notFound()) {
            unreadable_ = true;
            Log::Warning("preferences ignored, using defaults: " + bytes.error());
        }
        return;
    }
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size()));
}

// Starts from nothing, so changes not yet saved are dropped. A later line for a key overrides an
// earlier one of the same kind.
std::vector<std::string> Preferences::Parse(std::string_view text) {
    std::vector<std::string> warnings;
    lines_.clear();
    values_.clear();
    texts_.clear();
    changed_.clear();
    dirty_ = false;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        std::string_view line = raw;
        // Only the parsed view loses the carriage return; raw keeps it, so an untouched line is
        // written back with its own ending.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Line kept{std::string(raw), {}};
        auto eq = line.find('=');
        if (!line.empty() && eq != std::string_view::npos && IsValidKey(line.substr(0, eq))) {
            kept.key = std::string(line.substr(0, eq));
            float value = 0;
            const std::string_view right = line.substr(eq + 1);
            // The size test keeps a lone quote from serving as both the opening and the closing
            // one.
            if (right.size() >= 2 && right.front() == '"' && right.back() == '"' &&
                IsValidText(right.substr(1, right.size() - 2)))
                texts_[kept.key] = std::string(right.substr(1, right.size() - 2));
            else if (ParseFloat(right, value)) values_[kept.key] = value;
            else warnings.push_back(fmt::format("preferences: {} line {}: '{}' is not a finite number, using its default",
                                                path_, lineNo, kept.key));
        } else if (!line.empty()) {
            warnings.push_back(fmt::format("preferences: {} line {} is not key=number; kept as it is", path_, lineNo));
        }
        lines_.push_back(std::move(kept));
    }
    for (const auto& w : warnings) Log::Warning(w);
    return warnings;
}

std::string Preferences::LineOf(const std::string& key) const {
    const auto text = texts_.find(key);
    if (text != texts_.end()) return fmt::format("{}=\"{}\"\n", key, text->second);
    // at() throws for a key in neither map; Text asks only for keys in changed_, which the setters
    // have stored.
    return fmt::format("{}={}\n", key, values_.at(key));
}

std::string Preferences::Text() const {
    std::string text;
    std::set<std::string> written;
    for (const auto& line : lines_) {
        // With x=1 and x=2 in the file, setting x to 2.5 leaves the single line x=2.5. Without a
        // change both lines stay.
        if (!line.key.empty() && changed_.count(line.key)) {
            // A changed key takes its first line; later lines of the same key are dropped.
            if (written.insert(line.key).second) text += LineOf(line.key);
            continue;
        }
        text += line.raw;
        text += '\n';
    }
    for (const auto& key : changed_)
        if (!written.count(key)) {
            bool inFile = false;
            for (const auto& line : lines_) inFile = inFile || line.key == key;
            if (!inFile) text += LineOf(key);
        }
    return text;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::SetFloat(const std::string& key, float value) {
    if (!IsValidKey(key) || !std::isfinite(value)) return false;
    auto it = values_.find(key);
    // Compare bits, not values: -0 and 0 are equal but print differently.
    if (it != values_.end() && std::signbit(it->second) == std::signbit(value) && it->second == value)
        return true;
    values_[key] = value;
    // LineOf looks in texts_ first, so a text left here would be saved in place of the number.
    texts_.erase(key);
    changed_.insert(key);
    dirty_ = true;
    return true;
}

bool Preferences::IsValidText(std::string_view text) {
    if (text.size() > 256) return false;
    // Values are written between quotes with no escapes, so a quote or line break inside one could
    // not be read back.
    for (char c : text)
        if (c < 0x20 || c > 0x7e || c == '"') return false;
    return true;
}

std::string Preferences::GetText(const std::string& key, const std::string& defaultValue) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? defaultValue : it->second;
}

bool Preferences::SetText(const std::string& key, const std::string& value) {
    if (!IsValidKey(key) || !IsValidText(value)) return false;
    auto it = texts_.find(key);
    if (it != texts_.end() && it->second == value) return true;
    texts_[key] = value;
    values_.erase(key);
    changed_.insert(key);
    dirty_ = true;
    return true;
}

Status Preferences::Save() {
    if (!dirty_) return Status::Ok();
    if (unreadable_)
        return Status::Fail("preferences file " + path_ + " could not be read at start; it is not written over");
    std::string text = Text();
    Status s = WriteFileAtomic(path_, std::vector<uint8_t>(text.begin(), text.end()), false);
    // changed_ stays filled on purpose of the format: lines_ still holds the text as it was read,
    // so a later Save must render these keys from the maps again. A failed write leaves dirty_
    // set, and the next Save tries again.
    if (s) dirty_ = false;
    return s;
}

}  // namespace platform
