#pragma once
// Starts the analytics service on the first frame: checks its dependencies and keeps the
// default app handle; anything but "available" goes to the error log.
#include "platform/ads/Analytics.h"
#include "platform/core/Engine.h"

namespace hexfall {

class AnalyticsStartup : public platform::Behaviour {
public:
    platform::AnalyticsApp* app = nullptr;
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;

    void OnFirstFrame() override;
};

}  // namespace hexfall
