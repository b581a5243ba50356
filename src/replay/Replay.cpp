/*
 * Turns a Replay into file bytes and back. EncodeReplay writes the payload, compresses it and puts
 * a 13-byte prefix in front; DecodeReplay checks the prefix, unpacks and passes the bytes to
 * ReadPayload. The payload carries no field names, so WritePayload and ReadPayload must handle the
 * same fields in the same order, and a change to one alone makes files unreadable.
 */
#include "replay/Replay.h"
#include <zlib.h>
#include <fmt/format.h>

namespace hexfall {

namespace {

constexpr char kMagic[4] = {'H', 'X', 'R', 'P'};
// Offsets: magic at 0, format at 4, CRC at 5, length at 9, compressed data from 13.
constexpr size_t kPrefix = 4 + 1 + 4 + 4;  // magic, format, CRC, payload length
// Limits what a length field read from a file can make DecodeReplay allocate.
constexpr size_t kMaxPayload = 64u << 20;
constexpr size_t kMaxText = 256;
constexpr size_t kMaxControls = 1024;

class Writer {
public:
    void Byte(uint8_t b) { out.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(uint8_t(v) | 0x80);
            v >>= 7;
        }
        out.push_back(uint8_t(v));
    }
    // Folds the sign into the lowest bit so small negatives stay short: 0, -1, 1, -2 become 0, 1,
    // 2, 3.
    void Signed(int64_t v) { Var((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    // Always eight bytes, lowest first. Seeds and hashes may use the full range, where Var would
    // need up to ten.
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
    }
    void Text(const std::string& s) {
        Var(s.size());
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

// Reads with every bound checked; the first failure sticks and names what was being read.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool failed() const { return !error.empty(); }
    void Fail(const std::string& what) {
        if (error.empty()) error = what;
    }
    // Past the end it records the failure and gives 0, so a caller can read several fields and
    // test failed() once.
    uint8_t Byte(const char* what) {
        if (at_ >= bytes_.size()) {
            Fail(fmt::format("it ends inside the {}", what));
            return 0;
        }
        return bytes_[at_++];
    }
    uint64_t Var(const char* what, uint64_t max) {
        uint64_t v = 0;
        // At most ten bytes; if the tenth still announces more, the loop ends and the number is
        // refused.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte(what);
            if (failed()) return 0;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                // The limit is applied here, so callers can narrow the result or use it as a
                // count.
                if (v > max) {
                    Fail(fmt::format("its {} is out of range", what));
                    return 0;
                }
                return v;
            }
        }
        Fail(fmt::format("its {} is not a number", what));
        return 0;
    }
    int64_t Signed(const char* what, int64_t limit) {
        uint64_t z = Var(what, UINT64_MAX);
        // Undoes Writer::Signed: 3 gives 1 xor -1, which is -2.
        int64_t v = int64_t(z >> 1) ^ -int64_t(z & 1);
        if (v > limit || v < -limit) {
            Fail(fmt::format("its {} is out of range", what));
            return 0;
        }
        return v;
    }
    uint64_t U64(const char* what) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(Byte(what)) << (8 * i);
        return v;
    }
    bool Flag(const char* what) {
        uint8_t b = Byte(what);
        if (b > 1) Fail(fmt::format("its {} is not a yes or no", what));
        return b == 1;
    }
    std::string Text(const char* what) {
        size_t n = size_t(Var(what, kMaxText));
        if (failed()) return {};
        // Compares with what is left rather than adding to at_, which never passes the size, so
        // neither side can wrap.
        if (bytes_.size() - at_ < n) {
            Fail(fmt::format("it ends inside the {}", what));
            return {};
        }
        std::string s(bytes_.begin() + long(at_), bytes_.begin() + long(at_ + n));
        at_ += n;
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f) {
                Fail(fmt::format("its {} holds a control character", what));
                return {};
            }
        return s;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::string error;

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

uint32_t Crc(const uint8_t* data, size_t n) {
    uLong c = crc32(0L, Z_NULL, 0);
    // zlib takes lengths in 32 bits
    while (n > 0) {
        uInt part = uInt(std::min<size_t>(n, 1u << 30));
        c = crc32(c, data, part);
        data += part;
        n -= part;
    }
    return uint32_t(c);
}

// Overwrites four bytes in place, lowest first; the vector must already reach at + 4.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[at + size_t(i)]) << (8 * i);
    return v;
}

void WritePayload(Writer& w, const Replay& r) {
    const ReplayHeader& h = r.header;
    w.Text(h.build);
    w.U64(h.contentDigest);
    w.U64(h.seed);
    w.Text(h.mode);
    w.Text(h.dailyDate);
    w.Byte(h.dailyRanked);
    w.Byte(h.shopLevelsApplied);
    w.Var(h.shopLevels.size());
    for (int32_t level : h.shopLevels) w.Var(uint64_t(level));
    w.Var(uint64_t(h.revives));
    w.Byte(h.invulnerable);
    w.Byte(h.noLevelUps);
    w.Text(h.startSpells);
    w.Text(h.playedAt);

    w.Var(r.result.survivalSteps);
    w.Var(uint64_t(r.result.level));
    w.Var(uint64_t(r.result.kills));
    w.U64(r.result.stateHash);

    const platform::IntentStream& s = r.intents;
    w.Var(s.controls.size());
    for (const std::string& c : s.controls) w.Text(c);
    // Steering: runs of one direction, each its length and the change from the run before.
    std::vector<std::pair<uint64_t, int16_t>> runs;
    // Directions 3, 3, 5 become the runs (2, 3) and (1, 5).
    for (int16_t d : s.directions) {
        if (!runs.empty() && runs.back().second == d) ++runs.back().first;
        else runs.push_back({1, d});
    }
    w.Var(s.directions.size());
    w.Var(runs.size());
    // The first change is measured from kStand; ReadPayload starts from the same value.
    int16_t last = platform::Intents::kStand;
    for (auto [length, d] : runs) {
        w.Var(length);
        w.Signed(int64_t(d) - int64_t(last));
        last = d;
    }
    w.Var(s.presses.size());
    uint32_t lastStep = 0;
    for (const auto& p : s.presses) {
        // The gap is unsigned, so presses must be in step order: steps 10, 10, 25 are written as
        // 10, 0, 15.
        w.Var(p.step - lastStep);
        // The lowest bit holds the fact and the rest the control: control 3 with a true fact is 7.
        w.Var(uint64_t(p.control) << 1 | uint64_t(p.fact));
        lastStep = p.step;
    }
}

// Fields are read on after a failure, since the first error is kept and the half-filled replay is
// then dropped. Loops and allocations do stop or wait for a check.
platform::Result<Replay> ReadPayload(const std::vector<uint8_t>& payload) {
    Reader in(payload);
    Replay r;
    ReplayHeader& h = r.header;
    h.build = in.Text("build");
    h.contentDigest = in.U64("content digest");
    h.seed = in.U64("seed");
    h.mode = in.Text("mode");
    h.dailyDate = in.Text("daily date");
    h.dailyRanked = in.Flag("ranked mark");
    h.shopLevelsApplied = in.Flag("shop mark");
    // The array has a fixed size, so a different count cannot be matched to it.
    if (in.Var("shop level count", 64) != h.shopLevels.size()) in.Fail("its shop levels are not the game's");
    for (int32_t& level : h.shopLevels) level = int32_t(in.Var("shop level", 1000));
    h.revives = int32_t(in.Var("revive count", 1000));
    h.invulnerable = in.Flag("invulnerable mark");
    h.noLevelUps = in.Flag("level-up mark");
    h.startSpells = in.Text("start spells");
    h.playedAt = in.Text("date");

    r.result.survivalSteps = in.Var("survival time", kMaxReplaySteps);
    r.result.level = int32_t(in.Var("level", 100000));
    r.result.kills = int32_t(in.Var("kill count", 1u << 30));
    r.result.stateHash = in.U64("state hash");

    platform::IntentStream& s = r.intents;
    size_t controls = size_t(in.Var("control count", kMaxControls));
    for (size_t i = 0; i < controls && !in.failed(); ++i) s.controls.push_back(in.Text("control name"));
    uint64_t steps = in.Var("step count", kMaxReplaySteps);
    // No more runs than steps, as each run covers at least one.
    uint64_t runs = in.Var("steering run count", steps);
    if (in.failed()) return platform::Result<Replay>::Fail(in.error);
    s.directions.reserve(size_t(steps));
    int64_t direction = platform::Intents::kStand;
    for (uint64_t i = 0; i < runs && !in.failed(); ++i) {
        // The limit is the number of steps still uncovered, so the runs can never overshoot the
        // step count.
        uint64_t length = in.Var("steering run", steps - s.directions.size());
        direction += in.Signed("steering change", 2 * platform::Intents::kDirections);
        if (length == 0) in.Fail("a steering run is empty");
        // Checked on the running sum before it is narrowed to 16 bits; a single change within its
        // limit can still lead outside.
        if (direction < platform::Intents::kStand || direction >= platform::Intents::kDirections)
            in.Fail("its steering leaves the circle");
        if (in.failed()) break;
        s.directions.insert(s.directions.end(), size_t(length), int16_t(direction));
    }
    // Overshoot is ruled out above, so this catches runs that end too early.
    if (!in.failed() && s.directions.size() != steps) in.Fail("its steering does not cover its steps");
    uint64_t presses = in.Var("press count", steps * 64);
    uint64_t step = 0;
    for (uint64_t i = 0; i < presses && !in.failed(); ++i) {
        step += in.Var("press step", steps);
        // The limit lets one value too many through: with 3 controls, 6 passes here and means
        // control 3, which the test below refuses.
        uint64_t control = in.Var("press control", uint64_t(controls) * 2);
        if (in.failed()) break;
        if (step >= steps) in.Fail("a press comes after the last step");
        if ((control >> 1) >= controls) in.Fail("a press names no control");
        if (in.failed()) break;
        s.presses.push_back({uint32_t(step), uint16_t(control >> 1), bool(control & 1)});
    }
    if (!in.failed() && !in.atEnd()) in.Fail("there is more after its end");
    if (in.failed()) return platform::Result<Replay>::Fail(in.error);
    return platform::Result<Replay>::Ok(std::move(r));
}

}  // namespace

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
    Writer w;
    WritePayload(w, replay);
    // The worst-case size, so the buffer is large enough before the real size is known; the resize
    // below cuts it to what was used.
    uLongf packedSize = compressBound(uLong(w.out.size()));
    std::vector<uint8_t> out(kPrefix + packedSize);
    compress2(out.data() + kPrefix, &packedSize, w.out.data(), uLong(w.out.size()), Z_BEST_COMPRESSION);
    out.resize(kPrefix + packedSize);
    std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
    out[4] = kReplayFormat;
    PutU32(out, 9, uint32_t(w.out.size()));
    // Written last, because the checksum covers the length field as well as the compressed bytes.
    PutU32(out, 5, Crc(out.data() + 9, out.size() - 9));
    return out;
}

platform::Result<Replay> DecodeReplay(const std::vector<uint8_t>& bytes) {
    using R = platform::Result<Replay>;
    // The size test comes first, so the fixed offsets read below lie within the bytes.
    if (bytes.size() < kPrefix || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return R::Fail("not a replay file");
    // Tested before the checksum, so a file of another format is named as such and not called
    // damaged.
    if (bytes[4] != kReplayFormat)
        return R::Fail(fmt::format("replay format {} (this game reads format {})", int(bytes[4]), int(kReplayFormat)));
    if (bytes.size() > kMaxReplayFileBytes) return R::Fail("the replay file is too large");
    if (GetU32(bytes, 5) != Crc(bytes.data() + 9, bytes.size() - 9)) return R::Fail("the replay file is damaged (its checksum does not match)");
    size_t payloadSize = GetU32(bytes, 9);
    if (payloadSize > kMaxPayload) return R::Fail("the replay file is damaged (its size is out of range)");
    std::vector<uint8_t> payload(payloadSize);
    uLongf unpacked = uLongf(payloadSize);
    // The unpacked size must equal the stored one; a shorter result is refused too.
    if (uncompress(payload.data(), &unpacked, bytes.data() + kPrefix, uLong(bytes.size() - kPrefix)) != Z_OK ||
        unpacked != payloadSize)
        return R::Fail("the replay file is damaged (it does not unpack)");
    auto r = ReadPayload(payload);
    if (!r) return R::Fail("the replay file is damaged (" + r.error() + ")");
    return r;
}

}  // namespace hexfall
