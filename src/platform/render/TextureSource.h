#pragma once
// What the draw-list builders ask for pictures: sprite regions sized for the screen, a few
// generated shapes, and rendered text. The SDL back end rasterises into atlas pages; tests and
// benchmarks can hand out fixed regions.
#include <cstdint>
#include <string>

struct SDL_Texture;

namespace platform {

struct TexRegion {
    SDL_Texture* texture = nullptr;   // null: nothing to draw
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 0, height = 0;        // rasterised pixels
    float nativeWidth = 0, nativeHeight = 0;  // the source's own size (SVG units)
    // A stand-in (another size, or nothing) while the real raster waits for a frame with time
    // to make it: draw it this frame, but keep nothing of it.
    bool provisional = false;
    bool opaque = false;              // every texel at full alpha: may be drawn without blending
    explicit operator bool() const { return texture != nullptr; }
};

// Text rasterised once per distinct look; alpha comes from the vertex colour so fades reuse it.
struct TextStyle {
    std::string text;
    int pixelSize = 16;
    bool bold = true;
    uint8_t r = 255, g = 255, b = 255;
    bool outline = false;
    uint8_t outlineR = 0, outlineG = 0, outlineB = 0, outlineA = 255;
    int outlinePixels = 0;
    int wrapWidth = 0;                // pixels, 0 = one line
    int align = 0;                    // 0 left, 1 centre, 2 right (for wrapped lines)
    bool operator==(const TextStyle&) const = default;
};

// Whether a text not made yet may wait for a frame with time to make it.
enum class TextWait { MayWait, MakeNow };

// Raster sizes are rounded up to these steps (powers of two and the halves between), so a
// sprite that grows or shrinks a little is not rasterised again.
inline int RasterBucket(float pixelSize) {
    static const int kSteps[] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};
    for (int s : kSteps)
        if (pixelSize <= float(s)) return s;
    return 2048;
}

class TextureSource {
public:
    virtual ~TextureSource() = default;
    // `pixelSize`: the longest side the sprite covers on screen; the source picks a raster size.
    // A missing sprite gives an empty region (and is logged once by the source).
    virtual TexRegion Sprite(const std::string& path, float pixelSize) = 0;
    virtual TexRegion Solid() = 0;                   // a white texel
    virtual TexRegion SoftDot() = 0;                 // white radial falloff
    // A white rounded rectangle for nine-slicing; `cornerTexels` gets its corner radius.
    virtual TexRegion RoundedRect(float& cornerTexels) = 0;
    // A text that may wait is put off in a frame out of time (an empty, provisional region).
    virtual TexRegion Text(const TextStyle& style, TextWait wait) = 0;
};

}  // namespace platform
