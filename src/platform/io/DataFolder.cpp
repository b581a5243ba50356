/*
 * Works out the data folder afresh on each PersistentDataPath call, from an override, the app name
 * and the environment. The two setters only store strings that live for the whole process, so call
 * them before asking for the path; a later change moves the next answer but not files already
 * written.
 */
#include "platform/io/DataFolder.h"
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "platform/core/Log.h"

namespace platform {
namespace {

std::string& Override() {
    static std::string path;
    return path;
}

// A lone "/" is kept, as stripping it would leave an empty path.
std::string StripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string& AppName() {
    static std::string name;
    return name;
}

std::string ChooseFolder() {
    if (!Override().empty()) return Override();
    const std::string& app = AppName();
    if (app.empty()) Log::Warning("no app name set: the data folder is a generic one");
    const std::string name = app.empty() ? std::string("app") : app;
    std::string upper;
    // The name "puzzle" gives PUZZLE_DATA_DIR. The cast matters because toupper is undefined for
    // negative char values.
    for (char c : name) upper += char(std::toupper((unsigned char)c));
    std::string env = EnvOrEmpty((upper + "_DATA_DIR").c_str());
    if (!env.empty()) return env;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + name;
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home + "/.local/share/" + name;
    return name + "-data";  // no home at all: next to the working directory rather than nowhere
}

}  // namespace

void SetAppName(const std::string& name) { AppName() = name; }

void SetDataFolder(const std::string& path) { Override() = path; }

std::string PersistentDataPath() {
    std::string folder = StripTrailingSlashes(ChooseFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Warning("cannot create data folder " + folder + ": " + ec.message());
    return folder;
}

}  // namespace platform
