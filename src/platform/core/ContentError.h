#pragma once
// Raised when an authored content file is broken. The message names the file, the line and the key,
// e.g. "content/sfx.toml:12: key 'decay': expected a number"; the game shows it and refuses to start.
#include <stdexcept>
#include <string>

namespace platform {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform
