#pragma once
// Reads every content file once at start-up, with the same checks the scenes use, so a broken
// value stops the game before any scene runs instead of in the middle of one.

namespace hexfall {

// Throws platform::ContentError naming the file, the line and the key of the first fault.
void CheckGameContent();

}  // namespace hexfall
