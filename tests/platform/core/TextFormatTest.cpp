// Number texts and HTML colour texts.
#include <gtest/gtest.h>
#include "platform/core/TextFormat.h"

using namespace platform;

TEST(TextFormat, FormatFloatTable) {
    const std::pair<float, const char*> cases[] = {
        {12.0f, "12"}, {0.5f, "0.5"}, {95.53f, "95.53"}, {-3.0f, "-3"}, {0.0f, "0"}, {1.1f, "1.1"}, {100.25f, "100.25"},
    };
    for (auto& [v, text] : cases) EXPECT_EQ(FormatFloat(v), text) << v;
}

TEST(TextFormat, FormatTwoDigitsTable) {
    // The value is rounded to a whole number first and padded afterwards: 7.4 gives "07", 7.5
    // gives "08", and 59.6 gives "60" with no carry into minutes. Two digits are a minimum, so 100
    // keeps three, and a minus sign stands outside the padding.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00"}, {7.0f, "07"}, {59.0f, "59"}, {100.0f, "100"}, {7.4f, "07"}, {7.5f, "08"}, {59.6f, "60"}, {-3.0f, "-03"},
    };
    for (auto& [v, text] : cases) EXPECT_EQ(FormatTwoDigits(v), text) << v;
}

TEST(TextFormat, FormatTwoDigitsOfNonFiniteDoesNotCrash) {
    EXPECT_FALSE(FormatTwoDigits(std::numeric_limits<float>::quiet_NaN()).empty());
    EXPECT_FALSE(FormatTwoDigits(std::numeric_limits<float>::infinity()).empty());
    // 1e30 is finite but far outside the integer range, where a plain cast to int would be
    // undefined behaviour.
    EXPECT_FALSE(FormatTwoDigits(1e30f).empty());
}

TEST(TextFormat, ParseHtmlColorTable) {
    struct Case { const char* text; Color expected; };
    // 0x80 is 128, so h is about 0.502. In the short form a digit stands for itself doubled: the 8
    // in "#0f08" means 0x88, or 136 / 255.
    const float h = 0x80 / 255.0f;
    const Case cases[] = {
        {"#F00", {1, 0, 0, 1}},
        {"#0f08", {0, 1, 0, 0x88 / 255.0f}},
        {"#ff8000", {1, h, 0, 1}},
        {"#FF800080", {1, h, 0, h}},
        {"red", {1, 0, 0, 1}},
        {"White", {1, 1, 1, 1}},
        {"YELLOW", {1, 1, 0, 1}},
    };
    for (auto& c : cases) {
        // The start colour matches no expected one, so a parser that returned true without writing
        // would fail.
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_TRUE(TryParseHtmlColor(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(TextFormat, InvalidColorTextLeavesColorUnchanged) {
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#GGG", "ff0000", "#ff00zz", "notacolour", "#ff0000 "}) {
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(TryParseHtmlColor(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, (Color{0.1f, 0.2f, 0.3f, 0.4f})) << text;
    }
}

TEST(TextFormat, ParseFloatReadsWholeDecimalTextsOnly) {
    struct Good { const char* text; float value; };
    // 16777217 is 2^24 + 1, which a float cannot hold; it lies halfway between two floats and
    // rounds to the even one, 16777216.
    for (const Good& c : {Good{"12", 12.0f}, Good{"-0.5", -0.5f}, Good{".25", 0.25f}, Good{"1e-3", 1e-3f},
                          Good{"2.5E+2", 250.0f}, Good{"0.1", 0.1f}, Good{"3.4028234e38", 3.4028234e38f},
                          Good{"16777217", 16777216.0f}}) {
        float v = -99;
        EXPECT_TRUE(ParseFloat(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;  // rounded to nearest, as the compiler reads the literal
    }
    // 1e39 is above the largest float, about 3.4e38, and is refused instead of becoming infinity.
    for (const char* bad : {"", " 1", "1 ", "+1", "0x10", "1e", "1.2.3", "-", ".", "inf", "-inf", "nan", "1e39",
                            "-1e39", "1f", "1,5", "--1", "1-2"}) {
        float v = 7;
        EXPECT_FALSE(ParseFloat(bad, v)) << bad;
        EXPECT_EQ(v, 7.0f) << bad;
    }
}
