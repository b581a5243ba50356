/*
 * Drives the debug overlay through a real engine: a fed key press opens it, then holds are taken
 * and released while the label's text is read back. The overlay must be open before any text is
 * checked.
 */
#include <gtest/gtest.h>
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/TextLabel.h"
#include "tools/DebugOverlay.h"

namespace hexfall::test {
namespace {

// F3 shows what holds the game, oldest first, as the holds come and go.
TEST(DebugOverlay, ListsTheHoldsHeld) {
    platform::Engine engine;
    DebugOverlay* overlay = DebugOverlay::Create(engine);
    engine.Step(1.0f / 60);
    platform::Input::BeginFrame();
    platform::Input::FeedKey(platform::Input::DebugToggle, true);
    engine.Step(1.0f / 60);
    platform::Input::FeedKey(platform::Input::DebugToggle, false);
    platform::Input::BeginFrame();
    ASSERT_TRUE(overlay->shown);
    // The label is read straight after this call, so the fifteen reports have to be enough for the
    // text to be rebuilt.
    auto refresh = [] {
        for (int i = 0; i < 15; ++i) DebugOverlay::Report(16, 1, 1);
    };
    refresh();
    EXPECT_NE(overlay->label->text.find("holds: none"), std::string::npos) << overlay->label->text;
    engine.holds().Take("pause");
    engine.holds().Take("skill tree");
    refresh();
    EXPECT_NE(overlay->label->text.find("holds: pause, skill tree"), std::string::npos) << overlay->label->text;
    // The older hold goes first, so the name left must follow "holds: " directly; a stale "pause,
    // skill tree" would not match.
    engine.holds().Release("pause");
    refresh();
    EXPECT_NE(overlay->label->text.find("holds: skill tree"), std::string::npos) << overlay->label->text;
}

}  // namespace
}  // namespace hexfall::test
