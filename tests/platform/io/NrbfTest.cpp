/*
 * Checks that a class of Int32 and Single members written in the .NET binary format reads back bit
 * for bit, and that damaged input is refused with an error naming the byte where the fault starts.
 * Small() gives a stream of 56 bytes whose layout one test pins down; the damage tests patch that
 * same layout by offset, so a change to Small() means changing them too. The later tests go on to
 * length limits and random edits, where a stream that is still accepted must survive another round
 * trip.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <random>
#include "platform/io/Nrbf.h"

using platform::NrbfClass;
using platform::NrbfMember;
using platform::NrbfPrimitive;
using platform::ReadNrbf;
using platform::WriteNrbf;

namespace {

// One-letter names make each string a length byte and one character, which fixes the offsets used
// below: "x" is at 36 and "y" at 38.
NrbfClass Small() {
    return NrbfClass{"A", "L", {NrbfMember::Int("x", 1), NrbfMember::Float("y", 1.0f)}};
}

// Comparing bits tells -0 from 0 and lets a NaN equal itself, which == on floats does not.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

void ExpectSame(const NrbfClass& a, const NrbfClass& b) {
    EXPECT_EQ(a.className, b.className);
    EXPECT_EQ(a.libraryName, b.libraryName);
    // The assert leaves this function when the counts differ, so the loop cannot index past the
    // shorter list. The calling test still goes on.
    ASSERT_EQ(a.members.size(), b.members.size());
    for (size_t i = 0; i < a.members.size(); ++i) {
        EXPECT_EQ(a.members[i].name, b.members[i].name);
        EXPECT_EQ(a.members[i].type, b.members[i].type);
        if (a.members[i].type == NrbfPrimitive::Int32) { EXPECT_EQ(a.members[i].intValue, b.members[i].intValue); }
        else EXPECT_EQ(Bits(a.members[i].floatValue), Bits(b.members[i].floatValue));
    }
}

}  // namespace

TEST(Nrbf, WritesTheRecordsByteForByte) {
    // Numbers are stored low byte first: 1.0f is 0x3F800000 and appears as 00 00 80 3F.
    const std::vector<uint8_t> expected = {
        0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  // header: root 1, header -1, v1.0
        0x0C, 2, 0, 0, 0, 1, 'L',                                           // library 2 "L"
        0x05, 1, 0, 0, 0, 1, 'A', 2, 0, 0, 0, 1, 'x', 1, 'y',              // class 1 "A", 2 members
        0, 0, 8, 11, 2, 0, 0, 0,                                            // primitive Int32, Single; library 2
        1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F,                                 // 1, 1.0f
        0x0B};                                                              // message end
    EXPECT_EQ(WriteNrbf(Small()), expected);
}

TEST(Nrbf, RoundTripsValuesBitForBit) {
    float negZero = -0.0f, nanPayload;
    // A quiet NaN with 0x1234 in its low bits. They come back only if the float is copied as bits
    // and not rebuilt as a standard NaN.
    uint32_t nanBits = 0x7FC01234;
    std::memcpy(&nanPayload, &nanBits, 4);
    NrbfClass c{"Some+Nested_Class", "Lib, Version=1.0.0.0", {
        NrbfMember::Int("min", INT32_MIN), NrbfMember::Int("max", INT32_MAX), NrbfMember::Int("neg", -7),
        NrbfMember::Float("score", 95.53f), NrbfMember::Float("negZero", negZero),
        NrbfMember::Float("nan", nanPayload), NrbfMember::Float("tiny", 1e-45f)}};
    auto back = ReadNrbf(WriteNrbf(c));
    ASSERT_TRUE(back.ok()) << back.error();
    ExpectSame(c, back.value());
}

TEST(Nrbf, LongStringsUseAMultiByteLength) {
    NrbfClass c = Small();
    // The length is stored seven bits at a time, low bits first, with the top bit meaning that
    // more follows: 200 is 72 + 128, so 72 with the top bit set gives 0xC8, then 1.
    c.libraryName = std::string(200, 'q');          // 200 = 0xC8 0x01
    c.members[0].name = "\xC3\xA9t\xC3\xA9";        // UTF-8 is fine
    auto bytes = WriteNrbf(c);
    ASSERT_GT(bytes.size(), 24u);
    // The library name's length starts at 22, after the 17 header bytes, the record type and the
    // four-byte id.
    EXPECT_EQ(bytes[22], 0xC8);
    EXPECT_EQ(bytes[23], 0x01);
    auto back = ReadNrbf(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    ExpectSame(c, back.value());
}

TEST(Nrbf, RejectsEveryTruncation) {
    auto bytes = WriteNrbf(Small());
    // The loop stops one short of the full stream, so the longest cut lacks just the message end
    // byte and must still fail.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_FALSE(ReadNrbf(cut).ok()) << "accepted a stream cut to " << n << " bytes";
    }
}

TEST(Nrbf, RejectsDamagedStreams) {
    // Offsets into the stream of Small(): see WritesTheRecordsByteForByte. `at` is where the item
    // at fault starts (a string's length prefix, a value's first byte), not where reading stopped.
    struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> damage; const char* inError; size_t at; };
    // Two cases traced: setting bytes 31 to 34 to FF FF FF 7F makes the member count the largest
    // Int32, while 0x80 in byte 34 alone sets the sign bit. Writing 'x' over the 'y' at 38 repeats
    // a name, and the error points at 37, where that string's length prefix stands.
    const std::vector<Case> cases = {
        {"trailing byte", [](auto& b) { b.push_back(0); }, "follow the end", 56},
        {"header record type", [](auto& b) { b[0] = 1; }, "SerializedStreamHeader", 0},
        {"header id", [](auto& b) { b[5] = 0; }, "HeaderId", 5},
        {"major version", [](auto& b) { b[9] = 2; }, "MajorVersion", 9},
        {"root id 0", [](auto& b) { b[1] = 0; }, "RootId", 1},
        {"library record type", [](auto& b) { b[17] = 6; }, "BinaryObjectString", 17},
        {"library id equals root", [](auto& b) { b[18] = 1; }, "LibraryId", 18},
        {"system class record", [](auto& b) { b[24] = 4; }, "SystemClassWithMembersAndTypes", 24},
        {"object id is not the root", [](auto& b) { b[25] = 3; }, "ObjectId", 25},
        {"member count too big", [](auto& b) { b[31] = b[32] = b[33] = 0xFF; b[34] = 0x7F; }, "MemberCount", 31},
        {"negative member count", [](auto& b) { b[34] = 0x80; }, "MemberCount", 31},
        {"string member", [](auto& b) { b[39] = 1; }, "binary type 1", 39},
        {"class member", [](auto& b) { b[40] = 4; }, "binary type 4", 40},
        {"double member", [](auto& b) { b[41] = 6; }, "primitive type 6", 41},
        {"class library id", [](auto& b) { b[43] = 9; }, "LibraryId", 43},
        {"duplicate member name", [](auto& b) { b[38] = 'x'; }, "twice", 37},
        {"invalid UTF-8", [](auto& b) { b[30] = 0xFF; }, "UTF-8", 29},
        {"length prefix never ends", [](auto& b) { b[22] = 0xFF; b.insert(b.begin() + 23, {0xFF, 0xFF, 0xFF, 0xFF}); },
         "too many bytes", 22},
        {"message end missing", [](auto& b) { b.back() = 0; }, "MessageEnd", 55},
        {"garbage", [](auto& b) { b.assign(64, 0xAB); }, "SerializedStreamHeader", 0},
    };
    const auto good = WriteNrbf(Small());
    // The undamaged stream has to be readable, or the failures below would prove nothing about the
    // damage.
    ASSERT_TRUE(ReadNrbf(good).ok());
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        auto r = ReadNrbf(bytes);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find(c.inError), std::string::npos) << c.what << ": " << r.error();
        // rfind with position 0 matches at the start of the text alone. The colon after the number
        // keeps "at byte 3" from matching 31.
        EXPECT_EQ(r.error().rfind("at byte " + std::to_string(c.at) + ": ", 0), 0u) << c.what << ": " << r.error();
    }
}

TEST(Nrbf, RejectsOverLongStringsWithoutReadingThem) {
    NrbfClass c = Small();
    // The limit is inclusive: a name of exactly this many bytes is read, and one byte more is
    // refused. It is the reader that enforces it.
    c.className = std::string(platform::kNrbfMaxStringBytes, 'c');
    EXPECT_TRUE(ReadNrbf(WriteNrbf(c)).ok());
    c.className.push_back('c');
    auto r = ReadNrbf(WriteNrbf(c));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("more than"), std::string::npos) << r.error();

    // A length that claims far more than the stream holds.
    auto bytes = WriteNrbf(Small());
    // 0x85 carries the low bits 5 and says that another byte follows; the 1 after it adds 128,
    // making 133.
    bytes[22] = 0x85;
    bytes.insert(bytes.begin() + 23, 0x01);  // 133 bytes claimed, 1 present
    EXPECT_FALSE(ReadNrbf(bytes).ok());
}

// Random damage must only ever give an error or a stream that reads the same again.
TEST(Nrbf, RandomDamageNeverMisreads) {
    // A fixed seed repeats the same edits on each run. The generator's numbers are set by the C++
    // standard, while those of the library's distributions are not, hence the plain remainders.
    std::mt19937 rng(12345);
    NrbfClass base{"Cls", "Lib", {}};
    for (int i = 0; i < 6; ++i) base.members.push_back(NrbfMember::Int("m" + std::to_string(i), i * 1000));
    base.members.push_back(NrbfMember::Float("f", 2.5f));
    const auto good = WriteNrbf(base);
    int accepted = 0;
    for (int iter = 0; iter < 20000; ++iter) {
        auto bytes = good;
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0: bytes[at] = uint8_t(rng()); break;
                case 1: bytes.erase(bytes.begin() + long(at)); break;
                default: bytes.insert(bytes.begin() + long(at), uint8_t(rng())); break;
            }
            // An empty vector would make the next remainder a division by zero.
            if (bytes.empty()) break;
        }
        auto r = ReadNrbf(bytes);
        if (!r.ok()) {
            EXPECT_FALSE(r.error().empty());
            continue;
        }
        ++accepted;
        // An edit inside a stored value can leave a valid stream, so being accepted is no failure.
        // What was read must then come back the same after writing.
        auto again = ReadNrbf(WriteNrbf(r.value()));
        ASSERT_TRUE(again.ok()) << again.error();
        ExpectSame(r.value(), again.value());
    }
    // Guards against a reader that accepts whatever it is given.
    EXPECT_LT(accepted, 20000);
}
