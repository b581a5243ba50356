/*
 * Starts an engine with an AnalyticsStartup component once for each dependency status and looks at
 * the app pointer and the log. Available must give an app and no error naming that status; the
 * other two must give a null app and such an error. The status and the log outlive each engine, so
 * every round resets both first.
 */
#include <gtest/gtest.h>
#include "ads/AnalyticsStartup.h"
#include "platform/core/Log.h"

namespace hexfall {
namespace {

bool ErrorLogged(const std::string& part) {
    for (const auto& l : platform::Log::Lines())
        if (l.level == platform::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
}

TEST(AnalyticsStartup, KeepsTheAppWhenAvailableAndLogsAnythingElse) {
    struct Case {
        platform::DependencyStatus status;
        bool available;
    };
    const Case cases[] = {{platform::DependencyStatus::Available, true},
                          {platform::DependencyStatus::UnavailableMissing, false},
                          {platform::DependencyStatus::UnavailableUpdateRequired, false}};
    for (const auto& c : cases) {
        platform::Log::Clear();
        platform::SetAnalyticsDependencyStatus(c.status);
        platform::Engine engine;
        auto* s = engine.CreateObject("AnalyticsStartup")->AddComponent<AnalyticsStartup>();
        // The results are read after a single step, so start-up has to finish within one frame.
        engine.Step(1.0f / 60);
        const char* name = platform::DependencyStatusName(c.status);
        EXPECT_EQ(s->app != nullptr, c.available) << name;
        EXPECT_EQ(ErrorLogged(name), !c.available) << name;
    }
    // Puts the shared status back so that tests run later in this process don't inherit the last
    // failing one.
    platform::SetAnalyticsDependencyStatus(platform::DependencyStatus::Available);
}

}  // namespace
}  // namespace hexfall
