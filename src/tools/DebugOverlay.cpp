/*
 * Averages the main loop's timings and shows them as text. Create builds the objects and keeps the
 * overlay in instance_, through which the static Report adds each display frame to running sums
 * while the panel is shown. After 15 reports Refresh writes the averages and clears the sums;
 * OnFrame handles showing and hiding.
 */
#include "tools/DebugOverlay.h"
#include <fmt/format.h>
#include <fmt/ranges.h>
#include "enemies/Enemy.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

DebugOverlay* DebugOverlay::Create(platform::Engine& engine) {
    auto* root = engine.CreateObject("DebugOverlay");
    root->AddComponent<platform::Canvas>()->sortOrder = kSortOrder;
    engine.DontDestroyOnLoad(root);
    auto* panel = engine.CreateObject("DebugOverlayText", root);
    auto* rect = panel->AddComponent<platform::UIRect>();
    rect->anchor = {0, 1};
    rect->pivot = {0, 1};
    rect->offset = {24, -24};
    rect->size = {620, 290};
    rect->respectSafeArea = true;
    auto* label = panel->AddComponent<platform::TextLabel>();
    label->fontSize = 36;
    label->alignment = platform::TextAlign::Left;
    label->wrap = true;
    label->color = {0.7f, 1.0f, 0.7f, 1};
    // Only the text panel is switched off: the overlay sits on root, which is left active, so
    // OnFrame can still catch the toggle.
    panel->SetActive(false);
    auto* overlay = root->AddComponent<DebugOverlay>();
    overlay->panel = panel;
    overlay->label = label;
    instance_ = overlay;
    return overlay;
}

void DebugOverlay::OnDestroyed() {
    // If Create has run again since, instance_ names the newer overlay and must not be cleared.
    if (instance_ == this) instance_ = nullptr;
}

void DebugOverlay::Report(double frameMs, double simMs, int simulationFrames) {
    DebugOverlay* o = instance_;
    if (!o || !o->shown) return;
    o->frameSum_ += frameMs;
    o->simSum_ += simMs;
    o->simulationFrames_ += simulationFrames;
    // A quarter second of display frames per update keeps the numbers readable.
    if (++o->samples_ >= 15) o->Refresh();
}

// What stops the game, oldest first: "holds: pause, skill tree", or "holds: none".
std::string DebugOverlay::HoldsLine(const platform::Holds& holds) {
    std::vector<std::string> names = holds.Names();
    if (names.empty()) return "holds: none";
    return fmt::format("holds: {}", fmt::join(names, ", "));
}

void DebugOverlay::Refresh() {
    size_t enemies = 0, spells = 0;
    auto& engine = object().engine();
    for (auto* e : engine.FindObjectsOfType<Enemy>()) enemies += e->isActiveAndEnabled() ? 1 : 0;
    for (auto* s : engine.FindObjectsOfType<SpellBehaviour>()) spells += s->isActiveAndEnabled() ? 1 : 0;
    // Per display frame, and per simulation frame: a 120 Hz display runs one every other frame.
    double n = samples_ > 0 ? double(samples_) : 1.0;
    // Over 15 display frames with 7 simulation frames taking 14 ms, this is 2 ms a step, shown
    // with 0.47 steps a frame. With no simulation frame at all it is 0 rather than a division by
    // zero.
    double perSim = simulationFrames_ > 0 ? simSum_ / double(simulationFrames_) : 0.0;
    if (label)
        label->text = fmt::format("frame {:.2f} ms\nsim {:.2f} ms a step\nsteps {:.2f} a frame\nenemies {}\nspell objects {}\n{}",
                                  frameSum_ / n, perSim, double(simulationFrames_) / n, enemies, spells,
                                  HoldsLine(engine.holds()));
    // Cleared even without a label; otherwise samples_ would stay at 15 or more and Report would
    // refresh on each call while shown.
    frameSum_ = simSum_ = 0;
    samples_ = simulationFrames_ = 0;
}

void DebugOverlay::OnFrame() {
    bool toggle = platform::Input::DebugTogglePressedThisFrame();
    // The key is asked first, so a key press and a tap in the same frame toggle once.
    if (!toggle && platform::Input::PrimaryPointerPressedThisFrame()) {
        platform::Vec2 p = platform::Input::PrimaryPointerPosition();
        toggle = p.x < kTapZonePixels && p.y < kTapZonePixels;
    }
    if (!toggle) return;
    shown = !shown;
    if (panel) panel->SetActive(shown);
    if (shown) {
        // Drops what was summed before hiding, so the first average covers only frames since
        // showing.
        samples_ = simulationFrames_ = 0;
        frameSum_ = simSum_ = 0;
        if (label) label->text = "...";
    }
}

}  // namespace hexfall
