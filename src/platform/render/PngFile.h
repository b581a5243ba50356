#pragma once
// Screenshots as PNG files, written whole or not at all.
#include <string>

struct SDL_Surface;

namespace platform {

// Why no PNG can be written at `path`, or "" when nothing stands in the way that can be found
// before writing: a folder, a device or a FIFO in its place (refused without opening it, so
// a FIFO never blocks), a missing folder, or one where no file can be made.
std::string PngPathProblem(const std::string& path);

// Writes `surface` at `path`; "" when written, else why not. It is encoded in memory, written
// to a file beside `path`, flushed and closed with every result checked, then renamed over
// `path`: a full disk leaves the old file (or none), never a truncated PNG.
std::string WritePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace platform
