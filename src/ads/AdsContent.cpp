/*
 * Turns the ad settings file into an AdsContent, refusing malformed data while it is read.
 * LoadAdsContent opens the file and hands its root table to ParseAdsContent, which reads the
 * required account first and the optional simulation after it. Identifiers pass through the shape
 * checks, which look at length and characters only and cannot tell whether an account exists.
 */
#include "ads/AdsContent.h"

namespace hexfall {

bool IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key) {
        // Explicit ranges keep the test to ASCII whatever the locale.
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool IsValidAdUnitId(const std::string& id) {
    // The exact length also refuses an empty identifier; upper-case digits such as 'A' are refused
    // below.
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

namespace {
std::string AdUnit(const platform::ContentTable& t, const std::string& key) {
    std::string v = t.String(key);
    if (!IsValidAdUnitId(v)) t.Fail(key, "an ad unit identifier is 16 lower-case hexadecimal digits");
    return v;
}
// The fallback applies when the key is absent; the bounds allow at most an hour.
float Seconds(const platform::ContentTable& t, const std::string& key, float fallback) {
    return t.Float(key, fallback, platform::Bounds::Between(0, 3600));
}
}  // namespace

AdsContent ParseAdsContent(const platform::ContentTable& root) {
    AdsContent c;
    // A misspelt key is reported here. Otherwise an optional setting with a typing error would
    // quietly keep its default.
    root.RefuseUnknownKeys({"account", "simulation"}, "a table of ads.toml");
    auto account = root.Table("account");
    account.RefuseUnknownKeys({"sdk_key", "interstitial_ad_id", "banner_ad_id", "rewarded_ad_id"}, "a field of the ad account");
    c.account.sdkKey = account.String("sdk_key");
    if (!IsValidSdkKey(c.account.sdkKey))
        account.Fail("sdk_key", "the SDK key is 86 characters of letters, digits, '-' and '_'");
    c.account.interAdID = AdUnit(account, "interstitial_ad_id");
    c.account.bannerinterAdID = AdUnit(account, "banner_ad_id");
    c.account.rewardAdID = AdUnit(account, "rewarded_ad_id");

    // Without this table the simulation keeps the defaults of its settings type.
    if (root.Has("simulation")) {
        auto sim = root.Table("simulation");
        sim.RefuseUnknownKeys({"initialize_delay", "load_delay", "countdown", "fail_rate", "offline", "auto_close",
                               "rewarded_text", "interstitial_text"},
                              "a field of the ad simulation");
        // A reference into the result: each read below passes the field's present value as its own
        // fallback, so defaults are not repeated here.
        auto& s = c.simulation;
        s.initializeDelay = Seconds(sim, "initialize_delay", s.initializeDelay);
        s.loadDelay = Seconds(sim, "load_delay", s.loadDelay);
        s.countdown = Seconds(sim, "countdown", s.countdown);
        // A share from 0 to 1, not a percentage.
        s.failRate = sim.Float("fail_rate", s.failRate, platform::Bounds::Between(0, 1));
        s.offline = sim.Bool("offline", s.offline);
        s.autoClose = sim.Bool("auto_close", s.autoClose);
        s.rewardedText = sim.String("rewarded_text", s.rewardedText);
        s.interstitialText = sim.String("interstitial_text", s.interstitialText);
    }
    return c;
}

AdsContent LoadAdsContent(const std::string& relativePath) {
    // The named local keeps the file alive while its root table is being read.
    auto file = platform::ContentFile::Load(relativePath);
    return ParseAdsContent(file.root());
}

}  // namespace hexfall
