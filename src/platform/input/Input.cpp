/*
 * Holds one shared record of pointer, keys and typed text, written by the Feed calls and read by
 * the queries. A press flag is set when something goes from up to down and stays until BeginFrame,
 * so BeginFrame has to run before a frame's events are fed, or it wipes them unread. Held keys,
 * the press count and waiting text outlast it. There is no locking, so feeding and reading belong
 * on one thread.
 */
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
    bool textWanted = false;
    std::string text;
    int erases = 0;
};
State g;
}  // namespace

bool Input::PrimaryPointerPressedThisFrame() { return g.pointerPressed; }
bool Input::PrimaryPointerDown() { return g.pointerDown; }
unsigned long long Input::PrimaryPressCount() { return g.presses; }
Vec2 Input::PrimaryPointerPosition() { return g.pointer; }
Vec2 Input::KeyboardDirection() {
    // Opposite keys cancel out. Up is positive y here, and Up with Right gives (1, 1), scaled to
    // about (0.71, 0.71).
    Vec2 d{float(g.keys[Right]) - float(g.keys[Left]), float(g.keys[Up]) - float(g.keys[Down])};
    return d.Normalized();
}
bool Input::PausePressedThisFrame() { return g.keyPressed[Pause]; }
bool Input::BackPressedThisFrame() { return g.keyPressed[Back]; }
bool Input::DebugTogglePressedThisFrame() { return g.keyPressed[DebugToggle]; }
bool Input::EnterPressedThisFrame() { return g.keyPressed[Enter]; }

void Input::WantText(bool wanted) {
    g.textWanted = wanted;
    if (!wanted) {
        g.text.clear();
        g.erases = 0;
    }
}
bool Input::TextWanted() { return g.textWanted; }
std::string Input::TakeText() {
    std::string taken;
    taken.swap(g.text);
    return taken;
}
int Input::TakeErases() {
    const int taken = g.erases;
    g.erases = 0;
    return taken;
}
// A piece is taken whole or dropped whole, so no UTF-8 character is cut by the limit: with 250
// bytes waiting, 6 more fit and 7 do not.
void Input::FeedText(const std::string& utf8) {
    // More than a field holds is nobody's typing.
    if (g.textWanted && g.text.size() + utf8.size() <= 256) g.text += utf8;
}
void Input::FeedErase() {
    if (g.textWanted) ++g.erases;
}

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
    // A second down without an up between only moves the pointer; it is not counted as another
    // press.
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
    // Key repeats arrive with the key already held and set no new edge. A down and up within one
    // frame still reads as pressed, since the up leaves the edge alone.
    if (down && !g.keys[key]) {
        g.keyPressed[key] = true;
        if (key == Pause) PressIntent(Intents::kPauseKey);
    }
    g.keys[key] = down;
}
void Input::Reset() { g = State{}; }

}  // namespace platform
