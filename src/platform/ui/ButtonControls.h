#pragma once
// Buttons as named controls: while a run takes intents, a tap on a button becomes a press of
// its object's name, and the press, at the start of the next step, clicks the shown button of
// that name. A bot or a replay presses the same names.
#include <string_view>

namespace platform {

class Button;
class Engine;

// Adds the press handler to the engine's intents (again after each scene switch).
void RouteControlsToButtons(Engine& engine);
// What a tap on `button` does: a press while intents are live, else the click itself.
void TapButton(Engine& engine, Button& button);

}  // namespace platform
