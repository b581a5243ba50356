#pragma once
// Pointer, touch and keyboard state for the current frame. Back ends (SDL events, scripted
// input for the bot and tests) feed it; the game reads it.
#include <string>
#include "platform/core/Math.h"

namespace platform {

class Input {
public:
    // The primary pointer (first mouse button or first touch) went down this frame.
    static bool PrimaryPointerPressedThisFrame();
    static bool PrimaryPointerDown();
    // Presses of the primary pointer so far: tells the press that opened something from a later one.
    static unsigned long long PrimaryPressCount();
    static Vec2 PrimaryPointerPosition();   // pixels, origin top-left
    // Arrow keys and WASD as a unit vector (zero when none held).
    static Vec2 KeyboardDirection();
    static bool PausePressedThisFrame();      // Escape / Back
    static bool BackPressedThisFrame();       // the phone's Back button only
    static bool DebugTogglePressedThisFrame();  // F3
    static bool EnterPressedThisFrame();        // Return: a text field's done

    // Text typed while a field wants it (the phone's keyboard shows meanwhile). Kept until
    // taken, so no frame's typing is lost; dropped when no field wants text.
    static void WantText(bool wanted);
    static bool TextWanted();
    static std::string TakeText();   // UTF-8
    static int TakeErases();         // Backspace presses, key repeats included

    // Fed by back ends.
    static void BeginFrame();                 // clears the per-frame edges
    static void FeedPointerDown(Vec2 pixels);
    static void FeedPointerMove(Vec2 pixels);
    static void FeedPointerUp(Vec2 pixels);
    static void FeedKey(int key, bool down);  // one of the Key values
    static void FeedText(const std::string& utf8);
    static void FeedErase();
    enum Key { Up, Down, Left, Right, Pause, DebugToggle, Back, Enter, KeyCount };
    static void Reset();
};

}  // namespace platform
