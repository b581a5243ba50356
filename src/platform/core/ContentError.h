#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A broken content file: the message names the file, the line and the key.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform
