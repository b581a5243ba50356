#include "platform/input/Input.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {
struct State {
    bool pointerDown = false, pointerPressed = false;
    unsigned long long presses = 0;
    Vec2 pointer{};
    bool keys[Input::KeyCount] = {};
    bool keyPressed[Input::KeyCount] = {};
};
State g;
}  // namespace

bool Input::PrimaryPointerPressedThisFrame() { return g.pointerPressed; }
bool Input::PrimaryPointerDown() { return g.pointerDown; }
unsigned long long Input::PrimaryPressCount() { return g.presses; }
Vec2 Input::PrimaryPointerPosition() { return g.pointer; }
Vec2 Input::KeyboardDirection() {
    Vec2 d{float(g.keys[Right]) - float(g.keys[Left]), float(g.keys[Up]) - float(g.keys[Down])};
    return d.Normalized();
}
bool Input::PausePressedThisFrame() { return g.keyPressed[Pause]; }
bool Input::BackPressedThisFrame() { return g.keyPressed[Back]; }
bool Input::DebugTogglePressedThisFrame() { return g.keyPressed[DebugToggle]; }

void Input::BeginFrame() {
    g.pointerPressed = false;
    for (auto& k : g.keyPressed) k = false;
}
namespace {
void PressIntent(const char* control) {
    if (Engine::HasCurrent()) Engine::Current().intents().Press(control);
}
}  // namespace

void Input::FeedPointerDown(Vec2 p) {
    if (!g.pointerDown) {
        g.pointerPressed = true;
        ++g.presses;
        PressIntent(Intents::kTap);
    }
    g.pointerDown = true;
    g.pointer = p;
}
void Input::FeedPointerMove(Vec2 p) { g.pointer = p; }
void Input::FeedPointerUp(Vec2 p) {
    g.pointerDown = false;
    g.pointer = p;
}
void Input::FeedKey(int key, bool down) {
    if (key < 0 || key >= KeyCount) return;
    if (down && !g.keys[key]) {
        g.keyPressed[key] = true;
        if (key == Pause) PressIntent(Intents::kPauseKey);
    }
    g.keys[key] = down;
}
void Input::Reset() { g = State{}; }

}  // namespace platform
