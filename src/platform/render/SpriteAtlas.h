#pragma once
// Sprites rasterised into shared atlas pages, so most of a frame draws from one texture.
// SVGs are rasterised with IMG_LoadSizedSVG_RW once per size bucket they are shown at
// (RasterBucket); PNGs are loaded once at their own size. Missing files, and files whose size
// cannot be read or passes kMaxSpriteSide, are logged once and return an empty region.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/render/TextureSource.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class SpriteAtlas {
public:
    explicit SpriteAtlas(SDL_Renderer* renderer, int pageSize = 2048);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // `path` is relative to the assets folder.
    TexRegion Sprite(const std::string& path, float pixelSize);
    // Packs a surface made in code (generated shapes); the surface stays the caller's.
    TexRegion Add(SDL_Surface* surface);

    size_t pageCount() const { return pages_.size(); }
    size_t rasterCount() const { return rasterCount_; }

    // Milliseconds of rasterising allowed in this frame (negative: no limit). Past it, a sprite
    // not yet rasterised at its size is drawn from another size it has, or waits for a later
    // frame: a scene that shows many new sprites at once fills in over a few frames instead of
    // stalling one. Frames that refuse and make none are counted, and after a few one raster
    // is made whatever the budget, so sprites always come.
    double rasterBudgetMs = -1;
    static constexpr int kMaxStarvedFrames = 2;
    // The largest raster side made from an SVG (0: any); bigger sprites are drawn scaled up.
    int maxRasterSize = 0;
    bool refusedThisFrame() const { return refusedThisFrame_; }  // a sprite was put off for time
    void EndFrame() {
        starvedFrames_ = refusedThisFrame_ && rastersThisFrame_ == 0 ? starvedFrames_ + 1 : 0;
        rasterMsThisFrame_ = 0;
        rastersThisFrame_ = 0;
        refusedThisFrame_ = false;
    }

private:
    struct Raster {
        int bucket;
        TexRegion region;
    };
    struct Source {
        bool missing = false;
        bool svg = false;
        std::string bytes;         // the file, kept for re-rasterising at other sizes
        float nativeW = 0, nativeH = 0;
        std::vector<Raster> rasters;
    };
    struct Page {
        SDL_Texture* texture;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    Source& Load(const std::string& path);
    SDL_Surface* Rasterise(const Source& src, int bucket) const;
    bool Place(int w, int h, Page*& page, int& x, int& y);

    SDL_Renderer* renderer_;
    int pageSize_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> loose_;   // pictures too big for a page
    std::unordered_map<std::string, Source> sources_;
    size_t rasterCount_ = 0;
    double rasterMsThisFrame_ = 0;
    int rastersThisFrame_ = 0;
    int starvedFrames_ = 0;
    bool refusedThisFrame_ = false;
    bool OutOfTime() const;
    TexRegion StandIn(const Source* src);  // what is drawn meanwhile; keep nothing of it
    static double MsSince(uint64_t ticks);
};

}  // namespace platform
