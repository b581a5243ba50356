/*
 * Checks that a replay comes through encoding and decoding unchanged, and that bytes which are not
 * a whole, consistent replay are refused with a reason. Played builds the runs, the same one for
 * the same minutes and seed. The refusal test changes such a run either before encoding or after,
 * which decides the check that must catch it.
 */
#include <gtest/gtest.h>
#include <functional>
#include "platform/core/Random.h"
#include "replay/Replay.h"

namespace hexfall {
namespace {

// Minutes of a thumb's steering: held directions that drift, lifts, and a card now and then.
Replay Played(int minutes, uint64_t seed = 7) {
    platform::RandomGenerator random;
    random.Seed(seed);
    Replay r;
    r.header.build = "1.0.0 abc123";
    r.header.contentDigest = 0x1234567890abcdefull;
    r.header.seed = seed;
    r.header.mode = "timed";
    r.header.shopLevels = {1, 2, 3, 4, 5, 0, 1};
    r.header.revives = 2;
    r.header.playedAt = "2027-01-02T05:00:00Z";
    r.result = {uint64_t(minutes) * 3600, 17, 4321, 0xfeedfacecafebeefull};
    r.intents.controls = {"tap", "Card1", "pause key", "rewarded ad ready"};
    int16_t d = 100;
    for (uint32_t step = 0; step < uint32_t(minutes) * 3600; ++step) {
        // Adding 1024 before the remainder keeps the direction on the circle of 0 to 1023: from 2,
        // a turn of -6 gives 1020.
        if (random.Range(0, 8) == 0) d = int16_t((d + random.Range(-6, 7) + 1024) % 1024);
        if (random.Range(0, 400) == 0) d = platform::Intents::kStand;
        else if (d == platform::Intents::kStand && random.Range(0, 30) == 0) d = int16_t(random.Range(0, 1024));
        r.intents.directions.push_back(d);
        // Steps 5, 705, 1405 and so on carry two presses each, so the format must hold more than
        // one in a step.
        if (step % 700 == 5) {
            r.intents.presses.push_back({step, 0, false});
            r.intents.presses.push_back({step, 1, false});
        }
    }
    // Put in at step 10 after later ones, hence the sort below. A run of 0 minutes has no step 10,
    // and a press past its end would be refused.
    if (minutes > 0) r.intents.presses.push_back({10, 3, true});
    std::sort(r.intents.presses.begin(), r.intents.presses.end(), [](auto& a, auto& b) { return a.step < b.step; });
    return r;
}

TEST(Replay, ReadsBackWhatItWrote) {
    for (int minutes : {0, 1, 10}) {
        Replay r = Played(minutes);
        auto back = DecodeReplay(EncodeReplay(r));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value(), r) << minutes;
    }
}

// A damaged, cut or forged file is refused with its reason; none decodes into another run.
TEST(Replay, RefusesDamagedAndForgedFiles) {
    const std::vector<uint8_t> good = EncodeReplay(Played(1));
    // The change is made before encoding, so the checksum fits and the refusal must come from the
    // check of the content.
    auto forged = [](std::function<void(Replay&)> change) {
        Replay r = Played(1);
        change(r);
        return EncodeReplay(r);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Changes the finished bytes of a fresh copy instead, so the checksum no longer fits.
    auto with = [&](std::function<void(std::vector<uint8_t>&)> change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    // A wrong first byte or format number must be named as what it is, not as a bad checksum. One
    // minute has steps 0 to 3599, so a press at 3600 is one past the end. The four controls are 0
    // to 3, so 4 names none.
    const Case cases[] = {
        {"empty", {}, "not a replay file"},
        {"another file", with([](auto& b) { b[0] = 'P'; }), "not a replay file"},
        {"a later format", with([](auto& b) { b[4] = 9; }), "replay format 9"},
        {"cut short", with([](auto& b) { b.resize(b.size() / 2); }), "checksum"},
        {"a bit flipped", with([](auto& b) { b[b.size() - 20] ^= 0x10; }), "checksum"},
        {"bytes added", with([](auto& b) { b.push_back(0); }), "checksum"},
        {"a press past the end", forged([](Replay& r) { r.intents.presses.push_back({uint32_t(r.intents.stepCount()), 0, false}); }),
         "after the last step"},
        {"a press of no control", forged([](Replay& r) { r.intents.presses.back().control = 3 + 1; }), "names no control"},
        {"a press of a control far off", forged([](Replay& r) { r.intents.presses.back().control = 99; }), "press control is out of range"},
        {"steering off the circle", forged([](Replay& r) { r.intents.directions[5] = 1500; }), "leaves the circle"},
        {"steering far off", forged([](Replay& r) { r.intents.directions[5] = 5000; }), "steering change is out of range"},
        {"a control character", forged([](Replay& r) { r.intents.controls[0] = "ta\np"; }), "control character"},
        {"an endless name", forged([](Replay& r) { r.header.build = std::string(5000, 'x'); }), "out of range"},
    };
    for (const auto& c : cases) {
        auto r = DecodeReplay(c.bytes);
        ASSERT_FALSE(r) << c.what;
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.what << ": " << r.error();
    }
    // Every cut of a small file is refused.
    Replay tiny = Played(0);
    // Played(0) has no steps, so a few are added to give the cuts some steering to fall into.
    tiny.intents.directions = {3, 3, 4};
    const std::vector<uint8_t> small = EncodeReplay(tiny);
    for (size_t n = 0; n < small.size(); ++n)
        EXPECT_FALSE(DecodeReplay(std::vector<uint8_t>(small.begin(), small.begin() + long(n)))) << n;
}

}  // namespace
}  // namespace hexfall
