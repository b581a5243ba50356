/*
 * Runs the dependency check before asking for the app handle; with any status but Available, `app`
 * is left untouched, so its users must expect null.
 */
#include "ads/AnalyticsStartup.h"
#include <string>
#include "platform/core/Log.h"

namespace hexfall {

void AnalyticsStartup::OnFirstFrame() {
    dependencyStatus = platform::AnalyticsCheckAndFixDependencies();
    if (dependencyStatus == platform::DependencyStatus::Available) {
        app = platform::AnalyticsDefaultApp();
        return;
    }
    platform::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                         platform::DependencyStatusName(dependencyStatus));
}

}  // namespace hexfall
