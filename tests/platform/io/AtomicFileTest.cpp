/*
 * Checks file writes that either put the new content in place or leave the old file as it was,
 * with an optional .bak of the content before. It also covers reads with a size limit, moving a
 * damaged file aside and clearing leftover temporaries. Each test works in its own temporary
 * folder, and several compare the folder's whole listing, so a stray file fails them even when the
 * contents are right. Failures are expected as results with an error text.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include "platform/io/AtomicFile.h"
#include "support/TempDir.h"

using namespace testing_support;
using platform::MoveAsideNoReplace;
using platform::ReadFileBytes;
using platform::WriteFileAtomic;

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
}  // namespace

TEST(AtomicFile, WritesAndKeepsThePreviousFileAsBackup) {
    TempDir dir;
    const std::string f = dir.File("save01.dat");

    // Asking for a backup when there is no earlier file is not an error.
    ASSERT_TRUE(WriteFileAtomic(f, Bytes("first"), true).ok());
    EXPECT_EQ(ReadAll(f), Bytes("first"));
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"save01.dat"});  // nothing to back up yet

    ASSERT_TRUE(WriteFileAtomic(f, Bytes("second"), true).ok());
    ASSERT_TRUE(WriteFileAtomic(f, Bytes("third"), true).ok());
    EXPECT_EQ(ReadAll(f), Bytes("third"));
    // The backup goes back one write: after "third" it holds "second", and "first" is gone.
    EXPECT_EQ(ReadAll(f + ".bak"), Bytes("second"));
    // No temporary files left behind.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"save01.dat", "save01.dat.bak"}));

    // Without a backup the old content is simply replaced, and the empty file is legal.
    const std::string g = dir.File("prefs.txt");
    ASSERT_TRUE(WriteFileAtomic(g, Bytes("a=1\n"), false).ok());
    ASSERT_TRUE(WriteFileAtomic(g, {}, false).ok());
    EXPECT_TRUE(ReadAll(g).empty());
    EXPECT_FALSE(std::filesystem::exists(g + ".bak"));
}

TEST(AtomicFile, FailedWritesReportAndLeaveTheOldFile) {
    TempDir dir;
    const std::string f = dir.File("save01.dat");
    ASSERT_TRUE(WriteFileAtomic(f, Bytes("old"), true).ok());

    // The folder does not exist.
    auto s = WriteFileAtomic(dir.File("missing/save01.dat"), Bytes("x"), true);
    ASSERT_FALSE(s.ok());
    // The error has to name the path, so that a message shown on its own says which file failed.
    EXPECT_NE(s.error().find("missing/save01.dat"), std::string::npos) << s.error();

    // The target cannot be replaced (a folder stands in its place): the temporary is removed.
    const std::string blocked = dir.File("blocked");
    // A file cannot be renamed over a folder, and the inner folder keeps this one from being
    // removed as an empty folder.
    std::filesystem::create_directories(blocked + "/inside");
    s = WriteFileAtomic(blocked, Bytes("x"), false);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("cannot replace"), std::string::npos) << s.error();

    EXPECT_EQ(ReadAll(f), Bytes("old"));
    // Neither failed write left a temporary. The listing does not go into subfolders, so
    // blocked/inside is absent.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"blocked", "save01.dat"}));
}

TEST(AtomicFile, ReadReportsMissingApartFromUnreadable) {
    TempDir dir;
    auto missing = ReadFileBytes(dir.File("none"));
    ASSERT_FALSE(missing.ok());
    // notFound() lets a caller tell a file that does not exist yet from one that is there but
    // cannot be read, as with the folder below.
    EXPECT_TRUE(missing.notFound());
    EXPECT_NE(missing.error().find("none"), std::string::npos);

    auto folder = ReadFileBytes(dir.path());
    ASSERT_FALSE(folder.ok());
    EXPECT_FALSE(folder.notFound());

    WriteText(dir.File("big"), std::string(100, 'x'));
    // The second argument is the largest size accepted, itself included: 99 refuses the 100 bytes,
    // 100 takes them.
    EXPECT_FALSE(ReadFileBytes(dir.File("big"), 99).ok());
    auto fits = ReadFileBytes(dir.File("big"), 100);
    ASSERT_TRUE(fits.ok());
    EXPECT_EQ(fits.value().size(), 100u);
}

TEST(AtomicFile, MoveAsideNeverReplacesAnExistingFile) {
    TempDir dir;
    const std::string f = dir.File("save01.dat");
    // The move takes the file away, so each round writes it again. Round 0 gets ".damaged"; rounds
    // 1 and 2 find that name taken and get ".damaged.1" and ".damaged.2".
    for (int i = 0; i < 3; ++i) {
        WriteText(f, "damaged " + std::to_string(i));
        auto moved = MoveAsideNoReplace(f, f + ".damaged");
        ASSERT_TRUE(moved.ok()) << moved.error();
        EXPECT_EQ(moved.value(), i == 0 ? f + ".damaged" : f + ".damaged." + std::to_string(i));
    }
    EXPECT_FALSE(std::filesystem::exists(f));
    EXPECT_EQ(ReadAll(f + ".damaged"), Bytes("damaged 0"));
    EXPECT_EQ(ReadAll(f + ".damaged.2"), Bytes("damaged 2"));

    EXPECT_FALSE(MoveAsideNoReplace(dir.File("none"), dir.File("none.damaged")).ok());
}

TEST(AtomicFile, RemovesOnlyItsOwnLeftoverTemporaries) {
    TempDir dir;
    const std::string f = dir.File("save01.dat");
    // A temporary is the target's name, or that of its backup, followed by ".tmp" and then nothing
    // or digits up to the end.
    const std::vector<std::string> ours = {"save01.dat.tmp4242", "save01.dat.tmp", "save01.dat.bak.tmp",
                                           "save01.dat.bak.tmp17"};
    // Near misses of that pattern: a letter after ".tmp", text after the digits, another target's
    // temporary, and a name that merely contains the target's.
    const std::vector<std::string> others = {"notes.txt",          "save01.dat",        "save01.dat.bak",
                                             "save01.dat.tmpX",    "save01.dat.tmp1.old", "other.dat.tmp5",
                                             "save01.dat.damaged", "xsave01.dat.tmp1"};
    for (const auto& n : ours) WriteText(dir.File(n), "partial");
    for (const auto& n : others) WriteText(dir.File(n), "keep");
    std::filesystem::create_directory(dir.File("save01.dat.tmp9"));  // a folder is never ours

    auto removed = platform::RemoveStaleTemporaries(f);
    EXPECT_EQ(removed.size(), ours.size());
    std::vector<std::string> expected = others;
    expected.push_back("save01.dat.tmp9");
    // The folder was appended last, and the listing is compared in sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir.path()), expected);
}
