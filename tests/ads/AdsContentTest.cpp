#include <gtest/gtest.h>
#include "ads/AdsContent.h"

namespace hexfall {
namespace {

const std::string kKey(86, 'A');

std::string File(const std::string& key, const std::string& inter, const std::string& banner, const std::string& reward,
                 const std::string& simulation = "") {
    return "[account]\nsdkKey = \"" + key + "\"\ninterAdID = \"" + inter + "\"\nbannerinterAdID = \"" + banner +
           "\"\nrewardAdID = \"" + reward + "\"\n" + simulation;
}

TEST(AdsContent, ShippedFileHasAccountDataOfTheRightShape) {
    AdsContent c = LoadAdsContent();
    EXPECT_TRUE(IsValidSdkKey(c.account.sdkKey));
    EXPECT_TRUE(IsValidAdUnitId(c.account.interAdID));
    EXPECT_TRUE(IsValidAdUnitId(c.account.bannerinterAdID));
    EXPECT_TRUE(IsValidAdUnitId(c.account.rewardAdID));
    EXPECT_GE(c.simulation.failRate, 0.0f);
    EXPECT_LE(c.simulation.failRate, 1.0f);
}

TEST(AdsContent, ShapeChecks) {
    EXPECT_TRUE(IsValidSdkKey(std::string(40, 'a') + "-_" + std::string(44, '9')));
    EXPECT_FALSE(IsValidSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(IsValidSdkKey(std::string(87, 'a')));
    EXPECT_FALSE(IsValidSdkKey(std::string(85, 'a') + "+"));
    EXPECT_TRUE(IsValidAdUnitId("0123456789abcdef"));
    EXPECT_FALSE(IsValidAdUnitId("0123456789ABCDEF"));
    EXPECT_FALSE(IsValidAdUnitId("0123456789abcde"));
    EXPECT_FALSE(IsValidAdUnitId("0123456789abcdeg"));
}

TEST(AdsContent, BadValuesNameTheFileTheLineAndTheKey) {
    const std::string ok = "0123456789abcdef";
    struct Case {
        std::string text, key, line;
    };
    const Case cases[] = {
        {File(std::string(85, 'A'), ok, ok, ok), "sdkKey", ":2"},
        {File(kKey, "0123456789ABCDEF", ok, ok), "interAdID", ":3"},
        {File(kKey, ok, "12345", ok), "bannerinterAdID", ":4"},
        {File(kKey, ok, ok, "zzzzzzzzzzzzzzzz"), "rewardAdID", ":5"},
        {File(kKey, ok, ok, ok, "[simulation]\nfailRate = 1.5\n"), "failRate", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\nloadDelay = -1\n"), "loadDelay", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\ncountdown = nan\n"), "countdown': must be a finite number", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\ninitializeDelay = 1e300\n"), "initializeDelay': must be between 0 and 3600", ":7"},
        {File(kKey, ok, ok, ok, "[simulation]\nfailRate = nan\n"), "failRate': must be a finite number", ":7"},
        {"[account]\nsdkKey = \"" + kKey + "\"\n", "interAdID", ""},
    };
    for (const auto& c : cases) {
        auto file = platform::ContentFile::Parse(c.text, "ads.toml");
        try {
            ParseAdsContent(file.root());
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
