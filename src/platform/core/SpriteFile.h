#pragma once
// A sprite file's natural size, read from its header (an SVG's root element, a PNG's IHDR)
// without rasterising it: measuring by rasterising costs as much as the raster, and a
// viewBox of 15000 x 15000 made a 900 MB surface just to learn its size.
#include <string>

namespace platform {

// The longest side a sprite file may declare. The shipped art stays below 1024; a bigger
// one is a typing slip, and its whole-file raster alone would take hundreds of megabytes.
constexpr int kMaxSpriteSide = 4096;

struct SpriteFileSize {
    int width = 0, height = 0;
    std::string problem;  // empty when the size was read and is within kMaxSpriteSide
    bool ok() const { return problem.empty(); }
};

// `bytes` is the whole file; `svg` tells an SVG from a PNG. The size is the one the image
// reader gives the whole file: an SVG's width and height (px, or in, cm, mm, pt, pc at 96
// per inch), else its viewBox.
SpriteFileSize MeasureSpriteFile(const std::string& bytes, bool svg);

// True for the file names a sprite may have: .svg or .png, any case.
bool IsSpriteFileName(const std::string& path);
bool IsSvgFileName(const std::string& path);

}  // namespace platform
