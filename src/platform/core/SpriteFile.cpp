/*
 * Reads an image's declared size from an SVG's opening tag or from fixed offsets in a PNG's first
 * 24 bytes. The caller's flag picks the reader; the bytes are not used to guess the kind. Both
 * readers hand their numbers to Sized as doubles, so one set of limits applies to both before
 * anything becomes an int. A failure comes back as a problem text worded to follow a file's name,
 * never as an exception of its own.
 */
#include "platform/core/SpriteFile.h"
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

namespace platform {
namespace {

// Only `s` is lowered, so `suffix` must be given in lower case.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// The text of `name`'s attribute in `tag`; false when it is not there.
bool Attribute(const std::string& tag, const char* name, std::string& out) {
    const std::string key = std::string(name) + "=";
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // not stroke-width
        size_t open = at + key.size();
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return false;
        // The closing quote must be of the same kind as the opening one, so the other kind may
        // stand inside the value.
        size_t close = tag.find(tag[open], open + 1);
        if (close == std::string::npos) return false;
        out = tag.substr(open + 1, close - open - 1);
        return true;
    }
    return false;
}

// A length in pixels as the SVG reader takes it (96 per inch); 0 for a percentage, which the
// reader replaces with the viewBox; false for what it cannot read.
bool Length(const std::string& text, double& px) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return false;
    // Only trailing spaces are dropped: "10px " reads as 10, while "10 px" leaves the unit " px"
    // and is refused.
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    double perUnit = unit.empty() || unit == "px" ? 1
                     : unit == "in"               ? 96
                     : unit == "cm"               ? 96 / 2.54
                     : unit == "mm"               ? 96 / 25.4
                     : unit == "pt"               ? 96.0 / 72
                     : unit == "pc"               ? 96.0 / 6
                     : unit == "%"                ? 0
                                                  : -1;
    // -1 marks an unknown unit such as "em", because 0 already stands for a percentage. For
    // example "1in" gives 96 and "50%" gives 0.
    if (perUnit < 0) return false;
    px = v * perUnit;
    return true;
}

// The viewBox's width and height ("min-x min-y width height", spaces or commas).
bool ViewBox(const std::string& text, double& w, double& h) {
    double v[4];
    const char* p = text.c_str();
    // Each number starts where the last one ended. All four must parse, though the first two are
    // not used: "0 0 32 16" gives 32 and 16.
    for (double& x : v) {
        while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
        char* end = nullptr;
        x = std::strtod(p, &end);
        if (end == p || !std::isfinite(x)) return false;
        p = end;
    }
    w = v[2];
    h = v[3];
    return true;
}

SpriteFileSize Sized(double w, double h) {
    SpriteFileSize s;
    // Written as a negated test so that a NaN would fail it too, along with zero and negative
    // sides.
    if (!(w > 0) || !(h > 0)) {
        s.problem = "declares no size: give its root element a viewBox, or a width and a height";
        return s;
    }
    // This must come before the casts below: converting a double beyond int's range is undefined.
    if (w > kMaxSpriteSide || h > kMaxSpriteSide) {
        s.problem = fmt::format("is {:g} x {:g}: a sprite is at most {} pixels on a side", w, h, kMaxSpriteSide);
        return s;
    }
    s.width = int(w);  // as the SVG reader sizes its surface
    s.height = int(h);
    // The casts cut the fraction, so 32.9 becomes 32, and 0.5 passes the first test but ends as 0
    // and is caught here.
    if (s.width < 1 || s.height < 1) s.problem = fmt::format("is {:g} x {:g}: less than a pixel", w, h);
    return s;
}

SpriteFileSize MeasureSvg(const std::string& bytes) {
    size_t start = bytes.find("<svg");
    size_t end = start == std::string::npos ? start : bytes.find('>', start);
    if (end == std::string::npos) return {0, 0, "is not an SVG: no <svg> element"};
    std::string tag = bytes.substr(start, end - start);
    // An absent attribute leaves its 0 in place, while one that is present but unreadable is an
    // error. With width="100%", height="50" and viewBox="0 0 200 80" the result is 200 x 50.
    double w = 0, h = 0, boxW = 0, boxH = 0;
    std::string text;
    if (Attribute(tag, "width", text) && !Length(text, w)) return {0, 0, "has a width the game cannot read: \"" + text + "\""};
    if (Attribute(tag, "height", text) && !Length(text, h)) return {0, 0, "has a height the game cannot read: \"" + text + "\""};
    if (Attribute(tag, "viewBox", text) && !ViewBox(text, boxW, boxH)) return {0, 0, "has a viewBox the game cannot read: \"" + text + "\""};
    // A missing (or percentage) side is the viewBox's.
    return Sized(w > 0 ? w : boxW, h > 0 ? h : boxH);
}

SpriteFileSize MeasurePng(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first because the signature, the chunk type at 12 and the two sizes at
    // 16 and 20 together reach up to byte 23.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0, "is not a PNG file"};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Highest byte first: 00 00 01 00 gives 256. Without the unsigned cast a byte from 0x80 up
        // could be sign-extended and spoil the higher bits.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return double(v);
    };
    return Sized(be32(16), be32(20));
}

}  // namespace

bool IsSvgFileName(const std::string& path) { return EndsWithNoCase(path, ".svg"); }
bool IsSpriteFileName(const std::string& path) { return IsSvgFileName(path) || EndsWithNoCase(path, ".png"); }

SpriteFileSize MeasureSpriteFile(const std::string& bytes, bool svg) { return svg ? MeasureSvg(bytes) : MeasurePng(bytes); }

}  // namespace platform
