#include <gtest/gtest.h>
#include "platform/core/Engine.h"

TEST(EngineSmoke, Constructs) {
    platform::Engine e;
    e.Step(1.0f / 60);
    EXPECT_EQ(e.frameCount(), 1u);
}
