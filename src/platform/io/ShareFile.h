#pragma once
// Handing a file to the player: natively a copy in the Downloads folder ($XDG_DOWNLOAD_DIR, else
// ~/Downloads, else the data folder's shared/); in the browser the system share sheet where it
// takes files, else a download.
#include <string>
#include "platform/io/Result.h"

namespace platform {

// Returns where it went, short enough for a line on screen ("Downloads", "your browser").
Result<std::string> ShareFile(const std::string& path);
// The folder a native share copies into.
std::string ShareFolder();

}  // namespace platform
