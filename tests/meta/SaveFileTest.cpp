/*
 * Checks the save from its bytes up to its recovery at start. EncodeSave and DecodeSave turn
 * PlayerData_Storage into a one-class NRBF stream and back, WriteSaveFile adds the file and its
 * ".bak", and LoadSaveWithRecovery picks the main file, the backup or the defaults. The recovery
 * tests turn on one distinction: a damaged file is moved aside and saving goes on, while one that
 * cannot be read, or is not ours, stays in place and blocks writing. Sample supplies the data, and
 * AsRecord gives the same data as an editable record, so a test can break a single member. The
 * last test covers values that decode well but that the game could not have produced.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fmt/format.h>
#include "meta/SaveDefaults.h"
#include "meta/SaveFile.h"
#include "meta/SaveRanges.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

using namespace hexfall;
using namespace testing_support;
using platform::NrbfClass;
using platform::NrbfMember;
using platform::NrbfPrimitive;

namespace {

// Every member different, so a mix-up of two shows.
PlayerData_Storage Sample() {
    PlayerData_Storage d;
    // Counts only the int members, in SaveMembers order, giving 1007, 2007, 3007 and so on.
    int32_t v = 1;
    for (const auto& m : SaveMembers())
        if (m.intField) d.*m.intField = v++ * 1000 + 7;
    // The two ends of the int range replace their counted values, so a lost sign or a narrowed
    // type would show in the round trip.
    d.totalGold = INT32_MAX;
    d.expUpgradeLevel = INT32_MIN;
    // 95.53 has no exact binary form, so a detour through text or another type could change its
    // last bits.
    d.bestScore = 95.53f;
    return d;
}

// Builds the record by hand, in SaveMembers order, so a test can alter names, types or values
// before the stream is written. The tests rely on that order for their indexes: 0 is totalGold, 4
// is ownRevive and 17 is bestScore.
NrbfClass AsRecord(const PlayerData_Storage& d) {
    NrbfClass c{kSaveClassName, kSaveLibraryName, {}};
    for (const auto& m : SaveMembers()) {
        if (m.floatField) c.members.push_back(NrbfMember::Float(m.name, d.*m.floatField));
        else c.members.push_back(NrbfMember::Int(m.name, d.*m.intField));
    }
    return c;
}

// Copies the bytes because the offset need not be aligned for an int. The caller must make sure
// that four bytes are left at that offset.
int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);  // the test machine is little-endian, like the file
    return v;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Walks the encoded save from front to back with a running offset, so a change in any part shifts
// the later checks too. It guards the exact layout, which a round trip through our own encoder and
// decoder could not.
TEST(SaveFile, ByteLayout) {
    const auto b = EncodeSave(Sample());
    const size_t lib = std::strlen(kSaveLibraryName);
    // Strings carry a variable-length size prefix that takes a single byte below 128. The total on
    // the next line and the fixed offsets further down count on that one byte.
    ASSERT_LT(lib, 128u);
    ASSERT_EQ(b.size(), 494 + 1 + lib);

    const std::vector<uint8_t> header = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 17), header);
    // The library record follows the 17 header bytes: one type byte, a four-byte id at 18 and the
    // length at 22, so the name starts at 23.
    EXPECT_EQ(b[17], 12);
    EXPECT_EQ(Int32At(b, 18), 2);
    EXPECT_EQ(b[22], lib);
    EXPECT_EQ(std::string(b.begin() + 23, b.begin() + 23 + long(lib)), kSaveLibraryName);

    size_t at = 23 + lib;
    // The class record opens with a type byte, a four-byte id, a length byte and the 30 characters
    // of the name, 36 bytes in all.
    EXPECT_EQ(b[at], 5);
    EXPECT_EQ(Int32At(b, at + 1), 1);
    EXPECT_EQ(b[at + 5], 30);
    EXPECT_EQ(std::string(b.begin() + long(at) + 6, b.begin() + long(at) + 36), "SaveManager+PlayerData_Storage");
    at += 36;
    EXPECT_EQ(Int32At(b, at), 18);
    at += 4;
    // Each name is stored as a length byte and its characters, so the offset moves on by one more
    // than the length.
    for (const auto& m : SaveMembers()) {
        ASSERT_EQ(b[at], std::strlen(m.name));
        EXPECT_EQ(std::string(b.begin() + long(at) + 1, b.begin() + long(at) + 1 + b[at]), m.name);
        at += 1 + b[at];
    }
    // The 18 type bytes are followed by one primitive code per member: 17 alike for the ints, then
    // the float's at offset 35. The library id at 36 repeats the 2 found at byte 18. That makes 18
    // + 18 + 4 = 40 bytes before the values.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(b[at + i], 0) << "binary type of member " << i;
    for (int i = 0; i < 17; ++i) EXPECT_EQ(b[at + 18 + i], 8) << "primitive type of member " << i;
    EXPECT_EQ(b[at + 35], 11);
    EXPECT_EQ(Int32At(b, at + 36), 2);
    at += 40;
    EXPECT_EQ(Int32At(b, at), INT32_MAX);                 // totalGold first
    EXPECT_EQ(Int32At(b, at + 4), Sample().luckUpgradeCost);
    float score;
    // 17 ints of four bytes come first, which puts the float at 68. All 18 values take 72 bytes,
    // and one end byte closes the file.
    std::memcpy(&score, b.data() + at + 68, 4);
    EXPECT_EQ(score, 95.53f);
    EXPECT_EQ(at + 72 + 1, b.size());
    EXPECT_EQ(b.back(), 11);
}

TEST(SaveFile, SaveThenLoadIsBitForBitAndRepeatable) {
    TempDir dir;
    const std::string f = dir.File(kSaveFileName);
    ASSERT_TRUE(WriteSaveFile(f, Sample()).ok());
    auto back = ReadSaveFile(f);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_TRUE(SameBits(back.value(), Sample()));
    EXPECT_EQ(back.value().bestScore, 95.53f);

    // Writing the same data again has to give the same bytes, so nothing that varies between
    // saves, such as a time, may enter the file.
    const auto first = ReadAll(f);
    ASSERT_TRUE(WriteSaveFile(f, Sample()).ok());
    EXPECT_EQ(ReadAll(f), first);
    EXPECT_EQ(EncodeSave(Sample()), first);
    EXPECT_EQ(ReadAll(f + ".bak"), first) << "the previous file is the backup";
}

TEST(SaveFile, MatchesMembersByNameAndAcceptsAnyLibrary) {
    NrbfClass c = AsRecord(Sample());
    // With the order reversed, a decoder that went by position would mix up the values or meet the
    // float where it wants an int.
    std::reverse(c.members.begin(), c.members.end());
    c.libraryName = "Other.Library, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";
    // One extra goes into the middle and one at the end, so unknown members must be skipped
    // wherever they stand without shifting the known ones.
    c.members.insert(c.members.begin() + 3, NrbfMember::Float("addedLater", 2.5f));  // a newer build's extras
    c.members.push_back(NrbfMember::Int("addedLast", 5));
    auto d = DecodeSave(platform::WriteNrbf(c));
    ASSERT_TRUE(d.ok()) << d.error();
    PlayerData_Storage ours = d.value();
    // Sample has no extra members, so they are taken out of the copy before the two are compared.
    ours.newerMembers.clear();
    EXPECT_TRUE(SameBits(ours, Sample()));

    // Kept in their order and written back after ours, so the next save loses nothing.
    ASSERT_EQ(d.value().newerMembers.size(), 2u);
    EXPECT_EQ(d.value().newerMembers[0].name, "addedLater");
    EXPECT_EQ(d.value().newerMembers[0].floatValue, 2.5f);
    EXPECT_EQ(d.value().newerMembers[1].name, "addedLast");
    auto again = platform::ReadNrbf(EncodeSave(d.value()));
    ASSERT_TRUE(again.ok());
    // 18 members of our own and two extras; ours fill indexes 0 to 17, so the extras have to be at
    // 18 and 19.
    ASSERT_EQ(again.value().members.size(), 20u);
    EXPECT_EQ(again.value().members[18].name, "addedLater");
    EXPECT_EQ(again.value().members[19].name, "addedLast");
    EXPECT_EQ(again.value().members[19].intValue, 5);
    auto back = DecodeSave(EncodeSave(d.value()));
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(SameBits(back.value(), d.value()));
}

TEST(SaveFile, RejectsEveryCutOfTheFile) {
    const auto good = EncodeSave(Sample());
    // Runs from the empty file to one that lacks only its last byte, so even a save with all its
    // values present is refused without the end mark.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DecodeSave(std::vector<uint8_t>(good.begin(), good.begin() + long(n))).ok()) << n;
}

TEST(SaveFile, RejectsDamagedFilesAsAWhole) {
    using Bytes = std::vector<uint8_t>;
    // Edits a fresh copy of the record and writes it as a well-formed stream. The cases built this
    // way therefore test DecodeSave's own checks of class, names, types and values, not the
    // reading of the stream.
    auto withRecord = [](std::function<void(NrbfClass&)> edit) {
        NrbfClass c = AsRecord(Sample());
        edit(c);
        return platform::WriteNrbf(c);
    };
    const Bytes good = EncodeSave(Sample());
    struct Case { const char* what; Bytes bytes; const char* inError; };
    const std::vector<Case> cases = {
        {"cut to 100 bytes", Bytes(good.begin(), good.begin() + 100), "file ends"},
        {"empty", {}, "file ends"},
        {"trailing bytes", [&] { Bytes b = good; b.push_back(0); b.push_back(0); return b; }(), "follow the end"},
        {"garbage", Bytes(600, 0x5A), "SerializedStreamHeader"},
        {"text file", Bytes({'t', 'o', 't', 'a', 'l', 'G', 'o', 'l', 'd', '=', '5'}), "SerializedStreamHeader"},
        {"another class", withRecord([](NrbfClass& c) { c.className = "SaveManager+Other"; }), "SaveManager+Other"},
        {"unnested class", withRecord([](NrbfClass& c) { c.className = "PlayerData_Storage"; }), "not \""},
        {"missing member", withRecord([](NrbfClass& c) { c.members.erase(c.members.begin() + 4); }),
         "\"ownRevive\" is missing"},
        {"renamed member", withRecord([](NrbfClass& c) { c.members[17].name = "bestscore"; }),
         "\"bestScore\" is missing"},
        {"int where float belongs", withRecord([](NrbfClass& c) { c.members[17].type = NrbfPrimitive::Int32; }),
         "\"bestScore\" is Int32"},
        {"float where int belongs", withRecord([](NrbfClass& c) { c.members[0].type = NrbfPrimitive::Single; }),
         "\"totalGold\" is Single"},
        {"NaN best score", withRecord([](NrbfClass& c) { c.members[17].floatValue = std::nanf(""); }), "finite"},
    };
    for (const auto& c : cases) {
        auto d = DecodeSave(c.bytes);
        ASSERT_FALSE(d.ok()) << c.what;
        // Looks for the expected reason, since a file refused for some other cause would otherwise
        // pass as well.
        EXPECT_NE(d.error().find(c.inError), std::string::npos) << c.what << ": " << d.error();
    }
    // A bad value is reported at its own offset: bestScore is the last value, before the end byte.
    auto nan = withRecord([](NrbfClass& c) { c.members[17].floatValue = std::nanf(""); });
    // The offset is five bytes from the end: four for the float and one for the end byte. Calling
    // rfind with position 0 makes this a check of how the message starts.
    auto d = DecodeSave(nan);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().rfind("at byte " + std::to_string(nan.size() - 5) + ": member \"bestScore\"", 0), 0u)
        << d.error();
}

// Google Test builds a new fixture for each test, so every one starts with its own scratch folder
// and a cleared log.
class SaveRecovery : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::Clear(); }
    std::string Main() const { return dir.File(kSaveFileName); }
    TempDir dir;
};

TEST_F(SaveRecovery, GoodMainFileIsUsed) {
    ASSERT_TRUE(WriteSaveFile(Main(), Sample()).ok());
    auto out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::MainFile);
    ASSERT_TRUE(out.data);
    EXPECT_TRUE(SameBits(*out.data, Sample()));
    EXPECT_TRUE(out.errors.empty());
}

// A first start is not a failure: no files means no error, and loading must not create anything
// either.
TEST_F(SaveRecovery, NoFilesMeansDefaultsWithoutErrors) {
    auto out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::Defaults);
    EXPECT_FALSE(out.data);
    EXPECT_TRUE(out.errors.empty());
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(SaveRecovery, DamagedMainIsKeptAsideAndTheBackupUsed) {
    // The second write turns the first file into the backup, so 10 can come only from the backup
    // and 20 only from the main file, which is then cut short.
    PlayerData_Storage older = Sample(), newer = Sample();
    older.totalGold = 10;
    newer.totalGold = 20;
    ASSERT_TRUE(WriteSaveFile(Main(), older).ok());
    ASSERT_TRUE(WriteSaveFile(Main(), newer).ok());
    auto full = ReadAll(Main());
    const std::vector<uint8_t> cut(full.begin(), full.begin() + 100);
    WriteAll(Main(), cut);

    auto out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::Backup);
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.data->totalGold, 10);
    EXPECT_EQ(ReadAll(Main() + ".damaged"), cut) << "damaged file kept for inspection";
    EXPECT_EQ(out.keptAside, std::vector<std::string>{Main() + ".damaged"});
    // The cut falls inside the class name, whose length prefix follows the library record.
    const size_t classNameAt = 23 + std::strlen(kSaveLibraryName) + 5;
    // The message has to name both the file and the byte where reading stopped. The offset is the
    // library record's end plus five, for the class record's type byte and id.
    EXPECT_TRUE(Mentions(out.errors, fmt::format("save file damaged, kept as {}.damaged: {}: not a save file: at byte {}: "
                                                 "file ends inside class name", Main(), Main(), classNameAt)))
        << ::testing::PrintToString(out.errors);
    EXPECT_TRUE(out.writable) << "the damaged file is out of the way";
    // The damaged file is moved, not copied, and loading writes nothing in its place; the main
    // file returns only with the next save.
    EXPECT_FALSE(std::filesystem::exists(Main()));

    // Saving again puts a complete file back; the damaged copy stays.
    ASSERT_TRUE(WriteSaveFile(Main(), *out.data).ok());
    // The main file is used again. The backup must have outlived that save as well, because the
    // second damage below falls back on it.
    EXPECT_EQ(LoadSaveWithRecovery(Main()).source, SaveSource::MainFile);
    EXPECT_EQ(ReadAll(Main() + ".damaged"), cut);

    // A second damage does not replace the first kept copy.
    WriteText(Main(), "second damage");
    out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::Backup);
    EXPECT_EQ(ReadAll(Main() + ".damaged"), cut);
    // The name without a number is taken by the first copy, so the second gets ".1" and neither is
    // lost.
    EXPECT_EQ(ReadAll(Main() + ".damaged.1"), std::vector<uint8_t>({'s', 'e', 'c', 'o', 'n', 'd', ' ', 'd', 'a', 'm',
                                                                    'a', 'g', 'e'}));
}

TEST_F(SaveRecovery, BothDamagedMeansDefaultsAndBothKept) {
    WriteText(Main(), "junk");
    WriteText(Main() + ".bak", "more junk");
    auto out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::Defaults);
    EXPECT_FALSE(out.data);
    EXPECT_EQ(out.keptAside.size(), 2u);
    // The backup's kept name is built on its own path, ".bak.damaged", so the two copies cannot
    // collide. Nothing else may be left in the folder, not even a new file of defaults.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"save01.dat.bak.damaged", "save01.dat.damaged"}));
    EXPECT_TRUE(Mentions(out.errors, "starting from the defaults"));
}

TEST_F(SaveRecovery, MissingMainWithGoodBackupUsesTheBackup) {
    // The last start recovered from the backup and moved the damaged file aside, and the
    // game ended before anything was saved.
    ASSERT_TRUE(WriteSaveFile(Main() + ".bak", Sample()).ok());
    // A missing main file alone must not count as a new player, or the progress held in the backup
    // would be dropped.
    auto out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::Backup);
    ASSERT_TRUE(out.data);
    EXPECT_TRUE(SameBits(*out.data, Sample()));
}

TEST(SaveDefaults, FreshPlayerStartsWithAuthoredPrices) {
    const auto d = MakeDefaultPlayerData();
    EXPECT_EQ(d.totalGold, 0);
    EXPECT_EQ(d.ownRevive, 1);
    EXPECT_EQ(d.damageUpgradeCost, 100);
    EXPECT_EQ(d.cooldownUpgradeCost, 150);
    EXPECT_EQ(d.healthUpgradeCost, 100);
    EXPECT_EQ(d.movingSpeedUpgradeCost, 120);
    EXPECT_EQ(d.goldIncomeUpgradeCost, 200);
    EXPECT_EQ(d.expUpgradeCost, 150);
    EXPECT_EQ(d.luckUpgradeCost, 250);
    EXPECT_EQ(d.reviveUpgradeCost, 1000);
    EXPECT_EQ(d.bestScore, 0.0f);
    // Finds the levels by name, so a level member added to SaveMembers later is checked here
    // without a new line.
    for (const auto& m : SaveMembers())
        if (m.intField && std::string(m.name).find("Level") != std::string::npos) {
            EXPECT_EQ(d.*m.intField, 0) << m.name;
        }
}

namespace {

// Runs `f` without root's right to read every file, so a permission check really fails.
int WithoutPrivileges(const std::function<int()>& f) {
    // Without root the file modes already apply to this process, so the function can run directly.
    if (::geteuid() != 0) return f();
    // Dropping root cannot be undone, so it happens in a child and the test process keeps its
    // rights. The child leaves through _exit, which runs no destructors or exit handlers;
    // otherwise it could clean up the scratch folder that the parent still uses.
    pid_t child = ::fork();
    if (child == 0) {
        // The group has to go first: once the user id is dropped, the process no longer has the
        // right to change its group. 99 marks a failed drop.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status carries only eight bits, so the function's result has to lie within 0 to 255.
    // A child ended by a signal gives -1, which no valid result can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A save that is there but cannot be read is not damage: it stays where it is, the backup is
// read if it can be, and nothing may be written over it.
TEST_F(SaveRecovery, AFileThatCannotBeReadIsLeftInPlaceAndBlocksWrites) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> setUp;  // makes the trouble; returns the save path
        const char* inError;
        // False where the save's folder is itself a file: no backup can be written beside it, so
        // the defaults are the expected source.
        bool backupReadable;
    };
    const std::vector<Case> cases = {
        {"a folder at the save path",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.File("save01.dat/inside"));
             return d.File("save01.dat");
         },
         "save file is not a file, left in place", true},
        {"a FIFO at the save path (must not hang)",
         [](const TempDir& d) {
             // EXPECT and not ASSERT, because a fatal assertion needs a function returning void
             // and this lambda returns the path.
             EXPECT_EQ(::mkfifo(d.File("save01.dat").c_str(), 0600), 0);
             return d.File("save01.dat");
         },
         "it is a FIFO", true},
        {"a file where the folder belongs",
         [](const TempDir& d) {
             WriteText(d.File("notafolder"), "x");
             return d.File("notafolder/save01.dat");
         },
         "Not a directory", false},
        {"a link loop",
         [](const TempDir& d) {
             // The link names itself, so following it never reaches a file and the system reports
             // a loop.
             std::filesystem::create_symlink("save01.dat", d.File("save01.dat"));
             return d.File("save01.dat");
         },
         "too many levels of symbolic links", true},
        {"a link to /dev/zero (must not read for ever)",
         [](const TempDir& d) {
             std::filesystem::create_symlink("/dev/zero", d.File("save01.dat"));
             return d.File("save01.dat");
         },
         "it is a character device", true},
        {"a link to /dev/urandom",
         [](const TempDir& d) {
             std::filesystem::create_symlink("/dev/urandom", d.File("save01.dat"));
             return d.File("save01.dat");
         },
         "it is a character device", true},
    };
    for (const auto& c : cases) {
        // Each case works in its own folder, so the obstacle made by one cannot get in the way of
        // the next.
        TempDir d;
        const std::string path = c.setUp(d);
        PlayerData_Storage older = Sample();
        // 77 differs from Sample's gold, so finding it later proves that the data came from the
        // backup.
        older.totalGold = 77;
        if (c.backupReadable) {
            ASSERT_TRUE(WriteSaveFile(path + ".bak", older).ok()) << c.what;
        }
        // Taken after the setup and compared after the load, so anything renamed, added or removed
        // by the recovery shows up.
        const auto before = FilesIn(d.path());

        auto out = LoadSaveWithRecovery(path);
        EXPECT_FALSE(out.writable) << c.what;
        EXPECT_TRUE(out.keptAside.empty()) << c.what;
        EXPECT_TRUE(Mentions(out.errors, c.inError)) << c.what << ": " << ::testing::PrintToString(out.errors);
        EXPECT_EQ(FilesIn(d.path()), before) << c.what << ": nothing moved";
        if (c.backupReadable) {
            EXPECT_EQ(out.source, SaveSource::Backup) << c.what;
            ASSERT_TRUE(out.data) << c.what;
            EXPECT_EQ(out.data->totalGold, 77) << c.what;
        } else {
            EXPECT_EQ(out.source, SaveSource::Defaults) << c.what;
        }
    }
}

TEST_F(SaveRecovery, PermissionDeniedIsUnreadableNotDamaged) {
    ASSERT_TRUE(WriteSaveFile(Main(), Sample()).ok());
    PlayerData_Storage older = Sample();
    older.totalGold = 77;
    ASSERT_TRUE(WriteSaveFile(Main() + ".bak", older).ok());
    // The other user must be able to enter the folder and read the backup, so that only the main
    // file's own mode causes the refusal.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Main().c_str(), 0), 0);
    ASSERT_EQ(::chmod((Main() + ".bak").c_str(), 0644), 0);
    // The function may run in a child process, where a failed EXPECT would not reach this test's
    // result. So each finding becomes one bit of the exit code: all four give 1 + 2 + 4 + 8 = 15,
    // and 11 would mean that only "nothing moved" failed.
    const int code = WithoutPrivileges([&] {
        auto out = LoadSaveWithRecovery(Main());
        int bits = 0;
        if (out.source == SaveSource::Backup && out.data && out.data->totalGold == 77) bits |= 1;
        if (!out.writable) bits |= 2;
        if (out.keptAside.empty()) bits |= 4;
        if (Mentions(out.errors, "save file unreadable, left in place") && Mentions(out.errors, "Permission denied"))
            bits |= 8;
        return bits;
    });
    EXPECT_EQ(code, 15) << "1 backup read, 2 not writable, 4 nothing moved, 8 worded as unreadable";
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"save01.dat", "save01.dat.bak"}));
}

TEST_F(SaveRecovery, ALinkedSaveIsWrittenThroughToItsTarget) {
    std::filesystem::create_directories(dir.File("real"));
    std::filesystem::create_symlink("real/kept.dat", Main());  // relative, as a user would make it
    PlayerData_Storage first = Sample(), second = Sample();
    first.totalGold = 1;
    second.totalGold = 2;
    // The link's target does not exist yet, so the first write has to create it through the link;
    // the second turns that file into the backup.
    ASSERT_TRUE(WriteSaveFile(Main(), first).ok());
    ASSERT_TRUE(WriteSaveFile(Main(), second).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(Main())) << "the link is not replaced by a file";
    EXPECT_EQ(ReadAll(dir.File("real/kept.dat")), EncodeSave(second));
    EXPECT_EQ(ReadAll(dir.File("real/kept.dat.bak")), EncodeSave(first)) << "the backup sits beside the target";
    // Only the link and the real folder are listed at the top, so no backup or temporary file was
    // left beside the link.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"real", "save01.dat"}));

    auto out = LoadSaveWithRecovery(Main());
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.data->totalGold, 2);

    // Damage behind the link: the target is kept aside and its backup read.
    WriteText(dir.File("real/kept.dat"), "junk");
    out = LoadSaveWithRecovery(Main());
    EXPECT_EQ(out.source, SaveSource::Backup);
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.data->totalGold, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("real/kept.dat.damaged")));
    // The damaged target has been moved away, so the link leads nowhere again, and saving must
    // recreate the target without replacing the link.
    ASSERT_TRUE(WriteSaveFile(Main(), *out.data).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(Main()));
    EXPECT_EQ(ReadAll(dir.File("real/kept.dat")), EncodeSave(first));
}

// A link may lead anywhere: what it points at outside the data folder is not ours to move
// or replace, even when it is no save.
TEST_F(SaveRecovery, ALinkToAForeignFileOutsideTheDataFolderIsLeftAlone) {
    TempDir elsewhere;
    WriteText(elsewhere.File("notes.txt"), "my notes");
    // A file that happens to have the backup's name beside the target. It is just as foreign, so
    // it must be neither read as our backup nor moved.
    WriteText(elsewhere.File("notes.txt.bak"), "older notes");
    std::filesystem::create_symlink(elsewhere.File("notes.txt"), Main());
    PlayerData_Storage older = Sample();
    older.totalGold = 77;
    ASSERT_TRUE(WriteSaveFile(Main() + ".bak", older).ok());

    // The outcome must be the same with and without permission to move damaged files, since a
    // foreign file is never moved. The second pass also shows that the first changed nothing.
    for (bool moveDamagedAside : {true, false}) {
        auto out = LoadSaveWithRecovery(Main(), moveDamagedAside);
        EXPECT_FALSE(out.writable) << "nothing may be written through the link";
        EXPECT_TRUE(out.keptAside.empty());
        EXPECT_TRUE(Mentions(out.errors, "outside the data folder")) << ::testing::PrintToString(out.errors);
        EXPECT_EQ(out.source, SaveSource::Backup) << "the backup beside the link is ours";
        ASSERT_TRUE(out.data);
        EXPECT_EQ(out.data->totalGold, 77);
        EXPECT_EQ(FilesIn(elsewhere.path()), (std::vector<std::string>{"notes.txt", "notes.txt.bak"}));
        const std::string notes = "my notes";
        EXPECT_EQ(ReadAll(elsewhere.File("notes.txt")), std::vector<uint8_t>(notes.begin(), notes.end()));
    }
}

TEST(SaveRanges, ValuesTheGameCannotProduceAreBroughtIntoRange) {
    SaveDefaults start;  // damage starts at 100, revive at 1000
    PlayerData_Storage d = MakeDefaultPlayerData(start);
    d.totalGold = -5;
    d.damageUpgradeLevel = 9;
    // The level is limited first and the price is then worked out from the corrected one: level 9
    // becomes 5, and 100 doubled five times is 3200. Using the stored 9 would give 51200.
    d.damageUpgradeCost = -2147478648;
    d.cooldownUpgradeLevel = -1;
    d.healthUpgradeCost = 0;
    d.healthUpgradeLevel = 2;
    d.ownRevive = 7;
    d.reviveUpgradeCost = INT32_MIN;
    d.luckUpgradeCost = INT32_MAX;  // a saturated price is one the game can reach
    auto warnings = BringIntoRange(d, start);
    EXPECT_EQ(d.totalGold, 0);
    EXPECT_EQ(d.damageUpgradeLevel, 5);
    EXPECT_EQ(d.damageUpgradeCost, 3200) << "starting price doubled per level";
    EXPECT_EQ(d.cooldownUpgradeLevel, 0);
    // A price of 0 is replaced in the same way, here with a valid level of 2: 100 doubled twice is
    // 400.
    EXPECT_EQ(d.healthUpgradeCost, 400);
    EXPECT_EQ(d.ownRevive, 2);
    EXPECT_EQ(d.reviveUpgradeCost, 1000);
    EXPECT_EQ(d.luckUpgradeCost, INT32_MAX);
    // One warning for each corrected member: gold, damage level and price, cooldown level, health
    // price, owned revives and revive price. The health level and the saturated luck price are
    // valid and add none.
    EXPECT_EQ(warnings.size(), 7u) << ::testing::PrintToString(warnings);
    EXPECT_TRUE(Mentions(warnings, "save member damageUpgradeCost=-2147478648 is out of range; using 3200"));
    EXPECT_TRUE(BringIntoRange(d, start).empty()) << "a second pass finds nothing";

    // Sample's own values lie far outside the ranges, so its ints are all replaced: levels by 3,
    // everything else by 500. A price need not match its level: 500 passes, although 100 doubled
    // three times is 800.
    PlayerData_Storage fine = Sample();
    for (const auto& m : SaveMembers())
        if (m.intField) fine.*m.intField = std::string(m.name).find("Level") != std::string::npos ? 3 : 500;
    // The loop also set this count to 500, which is above the limit of 2 and would bring a
    // warning.
    fine.ownRevive = 1;
    EXPECT_TRUE(BringIntoRange(fine, start).empty());
}
