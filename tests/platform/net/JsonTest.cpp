/*
 * Checks the JSON reader and quoter from three sides: a document shaped like a service answer is
 * read member by member, malformed text gives a false result instead of a value, and quoted
 * strings parse back unchanged. Reading is lenient where parsing is strict: a missing member reads
 * as null, and a value of the wrong kind yields the caller's default.
 */
#include "platform/net/Json.h"
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Json, ReadsAServiceAnswer) {
    const auto doc = Json::Parse(R"( {"top": [{"rank": 1, "name": "Ada \"A\" \u00e9\ud83d\ude00", "survival_seconds": 95.5},
                                               {"rank": 2, "name": null}],
                                      "you": null, "ok": true, "big": -1.5e3} )");
    ASSERT_TRUE(doc);
    const auto& top = (*doc)["top"].items();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]["rank"].Integer(), 1);
    // The first escape, U+00E9, becomes two UTF-8 bytes. The next two are a surrogate pair for the
    // single character U+1F600, so they must join into four bytes.
    EXPECT_EQ(top[0]["name"].Text(), "Ada \"A\" \xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_DOUBLE_EQ(top[0]["survival_seconds"].Number(), 95.5);
    EXPECT_EQ(top[0]["survival_seconds"].Integer(-7), -7);  // not whole
    EXPECT_EQ(top[1]["name"].Text("none"), "none");
    EXPECT_TRUE((*doc)["you"].isNull());
    EXPECT_TRUE((*doc)["ok"].Bool());
    EXPECT_DOUBLE_EQ((*doc)["big"].Number(), -1500);
    EXPECT_TRUE((*doc)["missing"]["deeper"].isNull());  // absent members read as null, at any depth
}

TEST(Json, RefusesWhatIsNotJson) {
    const char* bad[] = {
        "", "{", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "01x", "1.", "-", "\"open", "\"tab\there\"", "\"\\x\"",
        "\"\\ud800\"", "tru", "{} {}", "[1] x", "nul",
    };
    for (const char* text : bad) EXPECT_FALSE(Json::Parse(text)) << text;
    // Nesting deeper than a service answers is refused, not recursed into.
    EXPECT_FALSE(Json::Parse(std::string(100000, '[') + std::string(100000, ']')));
    // Ordinary nesting must still parse, so the depth limit has to allow at least 20 levels.
    EXPECT_TRUE(Json::Parse(std::string(20, '[') + std::string(20, ']')));
}

TEST(Json, QuotedTextReadsBackAsItWas) {
    // Control characters must leave Quote() as escapes, because the parser refuses a raw tab
    // inside a string.
    const std::string texts[] = {"plain", "quote \" and \\ back", "line\nbreak\ttab\r", std::string("nul\x01", 4), ""};
    for (const std::string& text : texts) {
        const auto back = Json::Parse(Json::Quote(text));
        ASSERT_TRUE(back) << Json::Quote(text);
        EXPECT_EQ(back->Text(), text);
    }
}

}  // namespace
}  // namespace platform
