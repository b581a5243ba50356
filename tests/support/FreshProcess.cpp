// Every test starts from what a freshly started game has: no folder overrides left by an earlier
// test, no held keys, the timed mode, no debug run settings, online. The test binary then
// passes run as one process as well as one process per test.
#include <gtest/gtest.h>
#include "game/PauseMenu.h"
#include "game/RunMode.h"
#include "game/RunSettings.h"
#include "meta/SaveStore.h"
#include "platform/ads/Analytics.h"
#include "platform/ads/Reachability.h"
#include "platform/core/Content.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"

namespace {

class FreshProcess : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        platform::SetGameDataDir("");
        platform::SetDataFolder("");
        hexfall::SetSaveFolder("");
        platform::Input::Reset();
        platform::SetSimulatedOffline(false);
        platform::SetAnalyticsDependencyStatus(platform::DependencyStatus::Available);
        hexfall::SetRunMode(hexfall::RunMode::Timed);
        hexfall::RunSettings::Current() = hexfall::RunSettings{};
        hexfall::PauseMenu::GameIsPaused = false;
    }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
    return true;
}();

}  // namespace
