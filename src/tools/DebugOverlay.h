#pragma once
// A small readout over the game in a window: display frame time, simulation time and how many
// simulation frames a display frame runs, active enemies and spell objects, and the holds that
// stop the game. F3 (or a tap in the hidden zone at the top-left corner on phones) toggles it.
// Lives on a carried object so it stays across scene loads.
#include <string>
#include "platform/core/Engine.h"

namespace platform {
class TextLabel;
}

namespace hexfall {

class DebugOverlay : public platform::Behaviour {
public:
    static constexpr float kTapZonePixels = 96;  // square at the top-left corner
    static constexpr int kSortOrder = 200;

    // Builds the overlay (hidden) once per engine.
    static DebugOverlay* Create(platform::Engine& engine);
    // The main loop's display frame that just ran: its time in milliseconds (with the render),
    // the time its `simulationFrames` took.
    static void Report(double frameMs, double simMs, int simulationFrames);
    static std::string HoldsLine(const platform::Holds& holds);

    platform::SceneObject* panel = nullptr;
    platform::TextLabel* label = nullptr;
    bool shown = false;

    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Refresh();
    double frameSum_ = 0, simSum_ = 0;
    int samples_ = 0, simulationFrames_ = 0;
    static inline DebugOverlay* instance_ = nullptr;
};

}  // namespace hexfall
