#pragma once
// Test set-up for anything that draws or plays: dummy SDL drivers (no X server, no sound card)
// and a data folder with the test sprites and the build's fonts.
#include <SDL2/SDL.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include "platform/core/Content.h"

namespace testsupport {

inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// assets/ from tests/data, fonts/ from the build's data folder.
inline std::string UseTestData() {
    namespace fs = std::filesystem;
    // One folder per process: ctest runs tests side by side.
    fs::path dir = fs::path(::testing::TempDir()) / ("hexfall_present_data_" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    auto link = [&](const fs::path& target, const char* name) {
        fs::path at = dir / name;
        fs::remove(at, ec);
        fs::create_directory_symlink(target, at, ec);
    };
    link(fs::path(HEXFALL_TEST_DATA) / "assets", "assets");
    link(fs::path(HEXFALL_DEFAULT_DATA_DIR) / "fonts", "fonts");
    platform::SetGameDataDir(dir.string());
    return dir.string();
}

// A 64 x 64 software renderer with the dummy drivers and the test data, for the caches that
// rasterise into textures; destroyed with the object.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SoftwareTarget() {
        UseDummyDrivers();
        UseTestData();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
};

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    uint32_t p = row[x];  // ARGB8888
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

inline bool Near(Rgb a, Rgb b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string ToString(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace testsupport
