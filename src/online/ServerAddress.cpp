/*
 * Holds the one server address for the whole process. UsePreference and Use both go through
 * Problem before the shared string changes, so a bad address leaves the earlier one in force.
 */
#include "online/ServerAddress.h"
#include "platform/core/Log.h"
#include "platform/io/Preferences.h"
#include "platform/net/HttpClient.h"

namespace hexfall {
namespace {

std::string& Address() {
    static std::string address;
    return address;
}

}  // namespace

const std::string& ServerAddress::Current() { return Address(); }

std::string ServerAddress::Problem(const std::string& url) {
    std::string scheme, hostPort, path;
    if (!platform::HttpClient::SplitUrl(url, scheme, hostPort, path))
        return "'" + url + "' is not an address like http://host:port";
    if (path != "/" && !path.empty()) return "'" + url + "' must name the server alone, without a path";
    if (!platform::HttpClient::Available()) return "this build of the game cannot go online";
    return "";
}

bool ServerAddress::Use(const std::string& url, std::string& why) {
    std::string trimmed = url;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    if (!trimmed.empty()) {
        why = Problem(trimmed);
        if (!why.empty()) return false;
    }
    Address() = trimmed;
    return true;
}

void ServerAddress::UsePreference() {
    const platform::Preferences preferences(platform::Preferences::DefaultPath());
    const std::string url = preferences.GetText(kPreferenceKey);
    if (url.empty()) return;
    std::string why;
    if (!Use(url, why)) platform::Log::Warning("the leaderboard preference is ignored: " + why);
}

}  // namespace hexfall
