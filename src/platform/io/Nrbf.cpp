/*
 * Turns one class record into NRBF bytes and back. WriteNrbf appends the fields in stream order
 * through a small byte writer, with fixed ids. ReadNrbf walks the same order through a cursor that
 * remembers the first error, so it can read a run of fields and check them afterwards; the result
 * is handed out only if no error was recorded. Member names, type bytes and values are stored as
 * separate runs, so both sides depend on going through the members in the same order each time.
 */
#include "platform/io/Nrbf.h"
#include <cstring>
#include <set>
#include <fmt/format.h>

namespace platform {
namespace {

enum RecordType : uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithMembersAndTypes = 5,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
// The stream header and the class record both carry the root id, which ties them together. The
// library id must differ from it, since ReadNrbf refuses equal ones.
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kLibraryId = 2;

class Writer {
public:
    void Byte(uint8_t b) { out.push_back(b); }
    void Int32(int32_t v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        // Lowest byte first, whatever the host's byte order: 258 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
    }
    void Single(float f) {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        Int32(bits);
    }
    void String(const std::string& s) {
        uint32_t n = uint32_t(s.size());
        // Seven bits per byte, lowest group first, with the top bit set while more follow: 300
        // becomes AC 02. The loop runs at least once, so an empty string still writes its zero
        // length.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            out.push_back(b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

// Decodes each sequence to a code point and checks it: E2 82 AC gives U+20AC, while the overlong
// C0 80 decodes to 0, below the 0x80 minimum for two bytes, and is refused.
bool ValidUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = p[i];
        size_t extra;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // A lead byte with two followers needs three bytes left, so equality is already too short.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Bounds-checked cursor; the first failure sticks and every later read returns zero.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t offset() const { return pos_; }
    size_t remaining() const { return n_ - pos_; }

    void Fail(const std::string& what) { FailAt(pos_, what); }
    void FailAt(size_t at, const std::string& what) {
        if (error_.empty()) error_ = fmt::format("at byte {}: {}", at, what);
    }

    uint8_t Byte(const char* what) {
        if (failed()) return 0;
        if (remaining() < 1) { Fail(fmt::format("file ends before {}", what)); return 0; }
        return p_[pos_++];
    }
    int32_t Int32(const char* what) {
        if (failed()) return 0;
        if (remaining() < 4) { Fail(fmt::format("file ends inside {}", what)); return 0; }
        uint32_t u = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                     uint32_t(p_[pos_ + 3]) << 24;
        pos_ += 4;
        int32_t v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    float Single(const char* what) {
        int32_t bits = Int32(what);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::string String(const char* what) {
        if (failed()) return {};
        const size_t start = pos_;  // errors point at the string's length prefix
        // 7-bit length, at most five bytes, value a non-negative Int32.
        uint64_t len = 0;
        for (int i = 0;; ++i) {
            // Five groups of seven bits can reach 35 bits, hence the 64-bit total and the Int32
            // range check after the loop. A sixth byte is refused before it is read.
            if (i == 5) { FailAt(start, fmt::format("length of {} has too many bytes", what)); return {}; }
            uint8_t b = Byte(what);
            if (failed()) return {};
            len |= uint64_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > 0x7FFFFFFF) { FailAt(start, fmt::format("length of {} is out of range", what)); return {}; }
        if (len > kNrbfMaxStringBytes) {
            FailAt(start, fmt::format("{} is {} bytes long, more than {}", what, len, kNrbfMaxStringBytes));
            return {};
        }
        // Checked before the bytes are validated or copied, so neither step can run past the end
        // of the input.
        if (len > remaining()) { FailAt(start, fmt::format("file ends inside {}", what)); return {}; }
        if (!ValidUtf8(p_ + pos_, size_t(len))) { FailAt(start, fmt::format("{} is not valid UTF-8", what)); return {}; }
        std::string s(reinterpret_cast<const char*>(p_ + pos_), size_t(len));
        pos_ += size_t(len);
        return s;
    }

    // `at` is where the value was read: errors point at the value, not past it.
    void Expect(size_t at, int32_t got, int32_t want, const char* what) {
        if (!failed() && got != want) FailAt(at, fmt::format("{} is {}, expected {}", what, got, want));
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    std::string error_;
};

const char* RecordName(uint8_t t) {
    switch (t) {
        case 0: return "SerializedStreamHeader";
        case 1: return "ClassWithId";
        case 2: return "SystemClassWithMembers";
        case 3: return "ClassWithMembers";
        case 4: return "SystemClassWithMembersAndTypes";
        case 5: return "ClassWithMembersAndTypes";
        case 6: return "BinaryObjectString";
        case 7: return "BinaryArray";
        case 8: return "MemberPrimitiveTyped";
        case 9: return "MemberReference";
        case 10: return "ObjectNull";
        case 11: return "MessageEnd";
        case 12: return "BinaryLibrary";
        default: return "unknown";
    }
}

// Consumes the type byte whether or not it matches; a mismatch is reported at the byte itself,
// naming both types.
void ExpectRecord(Reader& r, uint8_t want) {
    size_t at = r.offset();
    uint8_t got = r.Byte(RecordName(want));
    if (!r.failed() && got != want)
        r.FailAt(at, fmt::format("record is {} ({}), expected {} ({})", RecordName(got), got, RecordName(want),
                                 want));
}

}  // namespace

std::vector<uint8_t> WriteNrbf(const NrbfClass& record) {
    Writer w;
    w.Byte(kSerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(kHeaderId);
    w.Int32(1);  // major version
    w.Int32(0);  // minor version

    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(record.libraryName);

    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kRootId);  // the class record is the root object
    w.String(record.className);
    w.Int32(int32_t(record.members.size()));
    // Three parallel runs: all names, then a binary type per member, then a primitive type per
    // member. For members a and b that is a, b, 0, 0, type of a, type of b.
    for (const auto& m : record.members) w.String(m.name);
    for (size_t i = 0; i < record.members.size(); ++i) w.Byte(kBinaryTypePrimitive);
    for (const auto& m : record.members) w.Byte(uint8_t(m.type));
    w.Int32(kLibraryId);

    // Values carry no type of their own; the reader relies on the primitive types above to choose
    // between float and integer.
    for (const auto& m : record.members) {
        if (m.type == NrbfPrimitive::Single) w.Single(m.floatValue);
        else w.Int32(m.intValue);
    }
    w.Byte(kMessageEnd);
    // `out` is a member, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

Result<NrbfClass> ReadNrbf(const uint8_t* bytes, size_t size) {
    using R = Result<NrbfClass>;
    Reader r(bytes, size);
    NrbfClass out;

    ExpectRecord(r, kSerializedStreamHeader);
    // Offsets are noted before each read so that a later check can point at the field: RootId is
    // at byte 1, HeaderId at 5, MajorVersion at 9 and MinorVersion at 13.
    const size_t rootAt = r.offset();
    int32_t rootId = r.Int32("RootId");
    const size_t headerAt = r.offset();
    int32_t headerId = r.Int32("HeaderId");
    const size_t majorAt = r.offset();
    int32_t major = r.Int32("MajorVersion");
    const size_t minorAt = r.offset();
    int32_t minor = r.Int32("MinorVersion");
    if (!r.failed() && rootId <= 0) r.FailAt(rootAt, fmt::format("RootId {} is not a valid object id", rootId));
    r.Expect(headerAt, headerId, kHeaderId, "HeaderId");
    r.Expect(majorAt, major, 1, "MajorVersion");
    r.Expect(minorAt, minor, 0, "MinorVersion");

    ExpectRecord(r, kBinaryLibrary);
    const size_t libraryAt = r.offset();
    int32_t libraryId = r.Int32("LibraryId");
    // Ids need not be the ones WriteNrbf uses; any positive, distinct pair is accepted and
    // compared again in the class record.
    if (!r.failed() && (libraryId <= 0 || libraryId == rootId))
        r.FailAt(libraryAt, fmt::format("LibraryId {} is not a valid id", libraryId));
    out.libraryName = r.String("LibraryName");

    ExpectRecord(r, kClassWithMembersAndTypes);
    const size_t objectAt = r.offset();
    int32_t objectId = r.Int32("ObjectId");
    r.Expect(objectAt, objectId, rootId, "ObjectId of the class record (the root)");
    out.classNameOffset = r.offset();
    out.className = r.String("class name");
    const size_t countAt = r.offset();
    int32_t count = r.Int32("MemberCount");
    if (!r.failed()) {
        // Each member costs at least 7 bytes (name length, type, info, value): a count
        // that cannot fit in what is left is rejected before anything is allocated.
        if (count < 0 || size_t(count) > kNrbfMaxMembers || size_t(count) * 7 > r.remaining())
            r.FailAt(countAt, fmt::format("MemberCount {} is out of range", count));
    }
    // This return must stay ahead of the resize: a failed check can leave `count` negative, and -1
    // as a size_t would ask for an enormous vector.
    if (r.failed()) return R::Fail(r.error());

    out.members.resize(size_t(count));
    std::set<std::string> seen;
    for (auto& m : out.members) {
        const size_t at = r.offset();
        m.name = r.String("member name");
        if (r.failed()) return R::Fail(r.error());
        // Recorded rather than returned at once: the next pass stops at the check above, and for
        // the last member the error waits for the final check.
        if (m.name.empty()) r.FailAt(at, "member name is empty");
        else if (!seen.insert(m.name).second) r.FailAt(at, fmt::format("member \"{}\" appears twice", m.name));
    }
    for (auto& m : out.members) {
        size_t at = r.offset();
        uint8_t bt = r.Byte("member binary type");
        if (!r.failed() && bt != kBinaryTypePrimitive)
            r.FailAt(at, fmt::format("member \"{}\" has binary type {}, only primitive members are supported",
                                     m.name, bt));
    }
    for (auto& m : out.members) {
        m.typeOffset = r.offset();
        uint8_t pt = r.Byte("member primitive type");
        if (r.failed()) break;
        if (pt == uint8_t(NrbfPrimitive::Int32)) m.type = NrbfPrimitive::Int32;
        else if (pt == uint8_t(NrbfPrimitive::Single)) m.type = NrbfPrimitive::Single;
        else r.FailAt(m.typeOffset,
                      fmt::format("member \"{}\" has primitive type {}, only Int32 (8) and Single (11) are supported",
                                  m.name, pt));
    }
    const size_t classLibraryAt = r.offset();
    int32_t classLibrary = r.Int32("LibraryId of the class record");
    r.Expect(classLibraryAt, classLibrary, libraryId, "LibraryId of the class record");

    // By now each type is known or an error is recorded. After an error the reads return zero, and
    // those zeros never get out because the check at the end fails the call.
    for (auto& m : out.members) {
        m.valueOffset = r.offset();
        if (m.type == NrbfPrimitive::Single) m.floatValue = r.Single("member value");
        else m.intValue = r.Int32("member value");
    }
    ExpectRecord(r, kMessageEnd);
    if (!r.failed() && r.remaining() != 0)
        r.Fail(fmt::format("{} bytes follow the end of the message", r.remaining()));
    if (r.failed()) return R::Fail(r.error());
    return R::Ok(std::move(out));
}

}  // namespace platform
