/*
 * Tests slot files that get their full size up front, so that a later record needs no new disk
 * space. The first test takes one slot through its life in order: reserve, write on a full disk,
 * read back, reserve again, damage, clear. Each step relies on what the one before left on disk.
 * The second test checks that a file which is no slot is refused by every operation and keeps its
 * bytes.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "platform/io/ReservedSlot.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

using namespace testing_support;

TEST(ReservedSlot, AReservedSlotTakesARecordOnAFullDiskAndAnUnreservedOneCannot) {
    TempDir dir;
    const std::string slot = dir.File("save01.dat.pending");
    const std::vector<uint8_t> record = {1, 2, 3, 4, 5};
    ASSERT_TRUE(platform::ReserveSlot(slot).ok());
    EXPECT_EQ(std::filesystem::file_size(slot), platform::kSlotBytes);
    EXPECT_TRUE(platform::ReadSlot(slot).notFound()) << "reserved is empty";
    {
        // The slot has to be reserved before this point: inside the block, reserving or writing a
        // new file is expected to fail.
        FullDisk full;
        ASSERT_TRUE(platform::WriteSlot(slot, record).ok());
        EXPECT_FALSE(platform::WriteSlot(dir.File("unreserved"), record).ok());
        EXPECT_FALSE(platform::ReserveSlot(dir.File("unreserved")).ok());
    }
    auto back = platform::ReadSlot(slot);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), record);
    ASSERT_TRUE(platform::ReserveSlot(slot).ok());
    EXPECT_TRUE(platform::ReadSlot(slot).ok()) << "reserving again keeps what it holds";
    EXPECT_EQ(std::filesystem::file_size(slot), platform::kSlotBytes) << "written in place, never grown";

    // A write cut off part-way is damage, never a record.
    {
        // Opening with in as well as out keeps the existing bytes; out alone would truncate the
        // file.
        std::fstream f(slot, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(platform::kSlotHeaderBytes + 2);
        f.put('\x09');
    }
    EXPECT_EQ(platform::ReadSlot(slot).fault(), platform::IoFault::Damaged);

    ASSERT_TRUE(platform::ClearSlot(slot).ok());
    EXPECT_TRUE(platform::ReadSlot(slot).notFound());
    EXPECT_EQ(std::filesystem::file_size(slot), platform::kSlotBytes);
    EXPECT_TRUE(platform::ClearSlot(dir.File("none")).ok());
    EXPECT_FALSE(std::filesystem::exists(dir.File("none"))) << "clearing creates nothing";
}

TEST(ReservedSlot, AFileThatIsNoSlotIsNeverWritten) {
    TempDir dir;
    // The second text is ten bytes longer than a slot, so being big enough must not pass for being
    // one.
    for (const std::string& text : {std::string("my notes"), std::string(platform::kSlotBytes + 10, 'x')}) {
        const std::string foreign = dir.File("notes.txt.pending");
        WriteText(foreign, text);
        EXPECT_FALSE(platform::WriteSlot(foreign, {1, 2, 3}).ok());
        EXPECT_FALSE(platform::ClearSlot(foreign).ok());
        EXPECT_FALSE(platform::ReserveSlot(foreign).ok());
        EXPECT_EQ(ReadAll(foreign), std::vector<uint8_t>(text.begin(), text.end()));
        auto read = platform::ReadSlot(foreign);
        EXPECT_FALSE(read.ok() || read.notFound()) << "neither a record nor an empty slot";
    }
}
