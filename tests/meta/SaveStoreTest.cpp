/*
 * Checks that progress survives a disk that refuses writes, and that load problems reach stderr. A
 * failed StoreSave leaves its data in a slot file beside the main save, LoadSaveWithRecovery picks
 * between the two, and RetryPendingSave moves the waiting data into the main file. A store has to
 * succeed before FullDisk is set up, because that is when the slot's room is claimed. The disk has
 * room again once FullDisk leaves its scope.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "meta/SaveDefaults.h"
#include "meta/SaveStore.h"
#include "platform/core/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/ReservedSlot.h"
#include "support/FullDisk.h"
#include "support/HeroRig.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

using testing_support::FullDisk;
using testing_support::ReadAll;

// The saves differ only in gold, so the gold that comes back tells which save was loaded.
PlayerData_Storage WithGold(int32_t gold) {
    PlayerData_Storage d = MakeDefaultPlayerData();
    d.totalGold = gold;
    return d;
}

// Counts lines, not occurrences: a line adds one however often it contains the text, and the text
// may stand anywhere in it.
size_t LinesContaining(const std::string& part) {
    size_t n = 0;
    for (const auto& l : platform::Log::Lines()) n += l.text.find(part) != std::string::npos;
    return n;
}

// What a full disk cannot take waits beside the save, in space claimed while there was room,
// so the next start (a new process: it reads only the disk) still finds it.
TEST(SaveStore, AFailedSaveWaitsOnDiskAndInMemoryUntilASaveSucceeds) {
    test::ResetGlobals();
    const std::string path = SaveStorePath();
    ASSERT_TRUE(StoreSave(WithGold(100)));
    EXPECT_EQ(std::filesystem::file_size(PendingSavePath(path)), platform::kSlotBytes) << "room claimed";
    const auto before = ReadAll(path);
    {
        FullDisk full;
        platform::Log::Clear();
        EXPECT_FALSE(StoreSave(WithGold(270)));
        EXPECT_EQ(ReadAll(path), before) << "the old save is intact";
        EXPECT_EQ(LinesContaining("save failed"), 1u);
        // Taking the notice also clears it, so the second call returns false.
        EXPECT_TRUE(TakePendingSaveNotice());
        EXPECT_FALSE(TakePendingSaveNotice()) << "told once";

        auto nextStart = LoadSaveWithRecovery(path);
        EXPECT_EQ(nextStart.source, SaveSource::Pending);
        ASSERT_TRUE(nextStart.data);
        EXPECT_EQ(nextStart.data->totalGold, 270);
        PlayerData_Storage loaded;
        ASSERT_TRUE(LoadSave(loaded));
        EXPECT_EQ(loaded.totalGold, 270);

        // The disk is still full, so the retry fails, but the waiting data is kept: the retry
        // after this scope writes the same 270.
        EXPECT_FALSE(RetryPendingSave());
        EXPECT_FALSE(TakePendingSaveNotice()) << "a retry that fails again is not told again";
    }
    EXPECT_TRUE(RetryPendingSave());
    EXPECT_EQ(ReadSaveFile(path).value().totalGold, 270);
    auto after = LoadSaveWithRecovery(path);
    EXPECT_EQ(after.source, SaveSource::MainFile);
    EXPECT_FALSE(platform::ReadSlot(PendingSavePath(path)).ok()) << "emptied";
    // The slot is emptied without shrinking the file, so the next failed save has its room
    // already.
    EXPECT_EQ(std::filesystem::file_size(PendingSavePath(path)), platform::kSlotBytes) << "its room kept";
    EXPECT_TRUE(RetryPendingSave()) << "nothing left to retry";
}

// A pending save is newer than the main file only while the main file is the one it failed to
// replace; one cut off mid-write is never taken for a record.
TEST(SaveStore, APendingSaveCountsOnlyWhileItFollowsTheMainFileAndIsWhole) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and get the path as an
        // argument. An ASSERT that fails inside one returns from that lambda only.
        void (*afterFailure)(const std::string& path);
        SaveSource source;
        int32_t gold;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, SaveSource::Pending, 270},
        {"the save command wrote the main file since",
         [](const std::string& p) { ASSERT_TRUE(WriteSaveFile(p, WithGold(5)).ok()); }, SaveSource::MainFile, 5},
        {"the slot cut off mid-write",
         [](const std::string& p) {
             // Opening for both input and output keeps the existing content. Only the byte at
             // offset 100 changes, which is enough for the slot to be rejected and the main file's
             // 100 to be used.
             std::fstream f(PendingSavePath(p), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f.put('\x7f');
         },
         SaveSource::MainFile, 100},
    };
    for (const auto& c : cases) {
        test::ResetGlobals();
        const std::string path = SaveStorePath();
        ASSERT_TRUE(StoreSave(WithGold(100)));
        {
            FullDisk full;
            ASSERT_FALSE(StoreSave(WithGold(270)));
        }
        // Runs after FullDisk is gone, because one case has to write the main file successfully.
        c.afterFailure(path);
        auto out = LoadSaveWithRecovery(path);
        EXPECT_EQ(out.source, c.source) << c.what;
        ASSERT_TRUE(out.data) << c.what;
        EXPECT_EQ(out.data->totalGold, c.gold) << c.what;
    }
    EraseSave();
}

// Problems a player can act on reach the terminal, not only the in-memory log.
TEST(SaveStore, WarningsReachStderr) {
    test::ResetGlobals();
    PlayerData_Storage d = WithGold(-5);
    ASSERT_TRUE(StoreSave(d));
    std::ofstream(SaveStorePath() + ".tmp4242") << "half a save";
    testing_support::TempDir prefs;
    std::ofstream(prefs.File("prefs.txt")) << "MusicVolume=loud\n";

    ::testing::internal::CaptureStderr();
    PlayerData_Storage loaded;
    LoadSave(loaded);
    auto claim = ClaimSaveFolder(SaveStorePath(), std::chrono::milliseconds(0));
    {
        // Without wipeSave=false the rig would start without the stored -5, and there would be
        // nothing to bring into range.
        test::HeroRig rig({}, /*wipeSave=*/false);  // the save manager brings the gold into range
    }
    platform::Preferences p(prefs.File("prefs.txt"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("save member totalGold=-5 is out of range; using 0"), std::string::npos) << err;
    EXPECT_NE(err.find("left by a save that did not finish"), std::string::npos) << err;
    EXPECT_NE(err.find("is not a finite number, using its default"), std::string::npos) << err;
}

}  // namespace
}  // namespace hexfall
