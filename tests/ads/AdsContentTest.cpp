/*
 * Checks the ads settings from two sides. The content that LoadAdsContent returns must hold ids of
 * the right shape and usable simulation values, and text built in memory with one mistake must be
 * refused. For the second part File lays out the text, ContentFile parses it, and ParseAdsContent
 * must throw a ContentError whose message leads the reader to the bad entry.
 */
#include <gtest/gtest.h>
#include "ads/AdsContent.h"

namespace hexfall {
namespace {

// 86 characters is the accepted length, since 85 and 87 are both refused below. With this key in
// place a case can fail on another entry.
const std::string kKey(86, 'A');

std::string File(const std::string& key, const std::string& inter, const std::string& banner, const std::string& reward,
                 const std::string& simulation = "") {
    return "[account]\nsdk_key = \"" + key + "\"\ninterstitial_ad_id = \"" + inter + "\"\nbanner_ad_id = \"" + banner +
           "\"\nrewarded_ad_id = \"" + reward + "\"\n" + simulation;
}

TEST(AdsContent, ShippedFileHasAccountDataOfTheRightShape) {
    AdsContent c = LoadAdsContent();
    EXPECT_TRUE(IsValidSdkKey(c.account.sdkKey));
    EXPECT_TRUE(IsValidAdUnitId(c.account.interAdID));
    EXPECT_TRUE(IsValidAdUnitId(c.account.bannerinterAdID));
    EXPECT_TRUE(IsValidAdUnitId(c.account.rewardAdID));
    EXPECT_GE(c.simulation.failRate, 0.0f);
    EXPECT_LE(c.simulation.failRate, 1.0f);
    EXPECT_FALSE(c.simulation.interstitialText.empty());  // the engine has no text of its own
    EXPECT_FALSE(c.simulation.rewardedText.empty());
}

TEST(AdsContent, ShapeChecks) {
    // 40 + 2 + 44 makes 86, so this row shows that a hyphen and an underscore are allowed, while
    // the plus sign below fails at the same length.
    EXPECT_TRUE(IsValidSdkKey(std::string(40, 'a') + "-_" + std::string(44, '9')));
    EXPECT_FALSE(IsValidSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(IsValidSdkKey(std::string(87, 'a')));
    EXPECT_FALSE(IsValidSdkKey(std::string(85, 'a') + "+"));
    // An ad unit id is 16 lower-case hex digits; the refused rows are upper case, one digit short,
    // and ending in a letter past f.
    EXPECT_TRUE(IsValidAdUnitId("0123456789abcdef"));
    EXPECT_FALSE(IsValidAdUnitId("0123456789ABCDEF"));
    EXPECT_FALSE(IsValidAdUnitId("0123456789abcde"));
    EXPECT_FALSE(IsValidAdUnitId("0123456789abcdeg"));
}

TEST(AdsContent, BadValuesNameTheFileTheLineAndTheKey) {
    const std::string ok = "0123456789abcdef";
    struct Case {
        // The key text may run on into the reason, which pins down which check fired. An empty
        // line means the entry is absent, so no line number is looked for.
        std::string text, key, line;
    };
    const Case cases[] = {
        {File(std::string(85, 'A'), ok, ok, ok), "sdk_key", ":2"},
        {File(kKey, "0123456789ABCDEF", ok, ok), "interstitial_ad_id", ":3"},
        {File(kKey, ok, "12345", ok), "banner_ad_id", ":4"},
        {File(kKey, ok, ok, "zzzzzzzzzzzzzzzz"), "rewarded_ad_id", ":5"},
        {File(kKey, ok, ok, ok, "[simulation]\nfail_rate = 1.5\n"), "fail_rate", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\nload_delay = -1\n"), "load_delay", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\ncountdown = nan\n"), "countdown': must be a finite number", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\ninitialize_delay = 1e300\n"), "initialize_delay': must be between 0 and 3600", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\nfail_rate = nan\n"), "fail_rate': must be a finite number", ":7"},
        {"[account]\nsdk_key = \"" + kKey + "\"\n", "interstitial_ad_id", ""},
    };
    for (const auto& c : cases) {
        auto file = platform::ContentFile::Parse(c.text, "ads.toml");
        try {
            ParseAdsContent(file.root());
            // Reached when nothing was thrown. ADD_FAILURE records the miss without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.key;
        } catch (const platform::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("ads.toml"), std::string::npos) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what;
            if (!c.line.empty()) { EXPECT_NE(what.find(c.line), std::string::npos) << what; }
        }
    }
}

}  // namespace
}  // namespace hexfall
