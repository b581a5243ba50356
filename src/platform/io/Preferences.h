#pragma once
// Float preferences by key (music and effect volumes), kept in a small text file:
// one `key=value` line each, values in shortest round-trip form, written atomically.
#include <map>
#include <string>
#include <string_view>
#include "platform/io/Result.h"

namespace platform {

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.txt";

    // Reads `filePath` now. A missing file is a fresh install; an unreadable or
    // malformed one logs a warning and every key reads as its default until the next
    // change is saved over it.
    explicit Preferences(std::string filePath);
    // The preferences file in the persistent data folder.
    static std::string DefaultPath();

    float GetFloat(const std::string& key, float defaultValue) const;
    // False (and nothing changes) for a key outside the safe charset or a value that is
    // not finite.
    bool SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

    // Writes the file if anything changed since it was read or last saved.
    Status Save();

    // Letters, digits, '_', '-' and '.', 1 to 64 characters: nothing that could break
    // the line format.
    static bool IsValidKey(std::string_view key);

    const std::string& path() const { return path_; }

private:
    void Load();

    std::string path_;
    std::map<std::string, float> values_;  // ordered: the same values give the same file
    bool dirty_ = false;
};

}  // namespace platform
