/*
 * Keeps one process-wide dependency status, which the check returns unchanged. The setter replaces
 * it, so it has to run before the check whose answer it should change.
 */
#include "platform/ads/Analytics.h"

namespace platform {
namespace {
DependencyStatus g_status = DependencyStatus::Available;
}

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "Unknown";
}

DependencyStatus AnalyticsCheckAndFixDependencies() { return g_status; }

AnalyticsApp* AnalyticsDefaultApp() {
    // Built on the first call and shared by later ones; callers must not delete it.
    static AnalyticsApp app;
    return &app;
}

void SetAnalyticsDependencyStatus(DependencyStatus status) { g_status = status; }

}  // namespace platform
