#include "platform/io/Preferences.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

}  // namespace

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) { Load(); }

std::string Preferences::DefaultPath() { return PersistentDataPath() + "/" + kFileName; }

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
        if (!bytes.notFound()) Log::Warning("preferences ignored, using defaults: " + bytes.error());
        return;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
    std::map<std::string, float> parsed;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto eq = line.find('=');
        float value = 0;
        if (eq == std::string_view::npos || !IsValidKey(line.substr(0, eq)) ||
            !ParseFloat(line.substr(eq + 1), value)) {
            // One bad line means the file was not written by us: trust none of it.
            Log::Warning(fmt::format("preferences ignored, using defaults: {} line {} is not key=number",
                                     path_, lineNo));
            return;
        }
        parsed[std::string(line.substr(0, eq))] = value;
    }
    values_ = std::move(parsed);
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
    dirty_ = true;
    return true;
}

Status Preferences::Save() {
    if (!dirty_) return Status::Ok();
    std::string text;
    for (const auto& [key, value] : values_) text += fmt::format("{}={}\n", key, value);
    Status s = WriteFileAtomic(path_, std::vector<uint8_t>(text.begin(), text.end()), false);
    if (s) dirty_ = false;
    return s;
}

}  // namespace platform
