#pragma once
// Preferences by key (music and effect volumes, the leaderboard's address), kept in a small
// text file: one `key=value` line each, numbers in shortest round-trip form and texts in double
// quotes (`key="text"`), written atomically.
// Lines this build does not understand are kept as they are when the file is rewritten.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "platform/io/Result.h"

namespace platform {

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.txt";

    // Reads `filePath` now. A missing file is a fresh install. A line that is not
    // key=number is kept as it is, and a key whose value is not a finite number reads as
    // its default; each logs a warning. A file that is there but cannot be read logs a
    // warning, reads as defaults and is never written over.
    explicit Preferences(std::string filePath);
    // The preferences file in the persistent data folder.
    static std::string DefaultPath();

    float GetFloat(const std::string& key, float defaultValue) const;
    // False (and nothing changes) for a key outside the safe charset or a value that is
    // not finite.
    bool SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0 || texts_.count(key) != 0; }
    // A text preference: the default when the key is absent or holds a number.
    std::string GetText(const std::string& key, const std::string& defaultValue = "") const;
    // False (and nothing changes) for a key outside the safe charset, or a text longer than
    // 256 characters or holding anything but printable ASCII other than '"'.
    bool SetText(const std::string& key, const std::string& value);
    static bool IsValidText(std::string_view text);

    // Writes the file if a value changed since it was read or last saved.
    Status Save();

    // Takes `text` as the file's content, replacing what was read (Load uses it).
    // Returns the warnings, also logged.
    std::vector<std::string> Parse(std::string_view text);
    // The file as Save would write it: the lines read, with changed values put in
    // place, then keys new to the file in order.
    std::string Text() const;

    // Letters, digits, '_', '-' and '.', 1 to 64 characters: nothing that could break
    // the line format.
    static bool IsValidKey(std::string_view key);

    const std::string& path() const { return path_; }

private:
    void Load();
    std::string LineOf(const std::string& key) const;  // "key=value\n" as it is now

    struct Line {
        std::string raw;  // as read, without its line break
        std::string key;  // empty: not a key=... line
    };
    std::string path_;
    std::vector<Line> lines_;
    std::map<std::string, float> values_;  // ordered: the same values give the same file
    std::map<std::string, std::string> texts_;
    std::set<std::string> changed_;
    bool dirty_ = false;
    bool unreadable_ = false;
};

}  // namespace platform
