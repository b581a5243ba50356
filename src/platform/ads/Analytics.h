#pragma once
// Start-up of the analytics service: the dependency check and the default app handle.
#include <string>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

// Checks (and where it can, repairs) what the analytics service needs. Desktop has nothing to
// repair and answers Available unless a test says otherwise.
DependencyStatus AnalyticsCheckAndFixDependencies();
AnalyticsApp* AnalyticsDefaultApp();
void SetAnalyticsDependencyStatus(DependencyStatus status);

}  // namespace platform
