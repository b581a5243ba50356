#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "meta/SaveDefaults.h"
#include "meta/SaveStore.h"
#include "platform/core/Log.h"
#include "platform/io/Preferences.h"
#include "support/HeroRig.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

PlayerData_Storage WithGold(int32_t gold) {
    PlayerData_Storage d = MakeDefaultPlayerData();
    d.totalGold = gold;
    return d;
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
