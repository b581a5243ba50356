#include "platform/render/SpriteAtlas.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include "platform/core/Content.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteFile.h"

namespace platform {
namespace {
// Every picture is framed by copies of its own edge pixels, kPad wide, so filtering at its
// border reads the picture itself (an opaque ground tile stays opaque to its edge) and never
// a neighbour or the page's empty background.
constexpr int kPad = 2;

// The surface's pixels into `out` ((w + 2 kPad) x (h + 2 kPad), tightly packed), edges repeated.
void Extrude(const SDL_Surface* argb, std::vector<uint32_t>& out) {
    int w = argb->w, h = argb->h, ow = w + 2 * kPad, oh = h + 2 * kPad;
    out.resize(size_t(ow) * size_t(oh));
    for (int y = 0; y < oh; ++y) {
        int sy = std::clamp(y - kPad, 0, h - 1);
        auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + sy * argb->pitch);
        uint32_t* dst = &out[size_t(y) * size_t(ow)];
        for (int x = 0; x < ow; ++x) dst[x] = src[std::clamp(x - kPad, 0, w - 1)];
    }
}

bool AllOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xffu) return false;
    }
    return true;
}

}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, int pageSize) : renderer_(renderer), pageSize_(pageSize) {}

SpriteAtlas::~SpriteAtlas() {
    for (auto& p : pages_) SDL_DestroyTexture(p.texture);
    for (auto* t : loose_) SDL_DestroyTexture(t);
}

SpriteAtlas::Source& SpriteAtlas::Load(const std::string& path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    Source& src = sources_[path];
    std::ifstream in(AssetPath(path), std::ios::binary | std::ios::ate);
    if (in) {
        src.bytes.resize(size_t(std::max<std::streamoff>(0, in.tellg())));
        in.seekg(0);
        if (!in.read(src.bytes.data(), std::streamsize(src.bytes.size()))) src.bytes.clear();
    }
    src.svg = IsSvgFileName(path);
    if (src.bytes.empty()) {
        src.missing = true;
        Log::Warning("sprite not found: " + path);
        return src;
    }
    // The natural size from the file's header: rasterising to measure costs as much as any
    // raster, and an oversized one is refused before it costs anything.
    SpriteFileSize size = MeasureSpriteFile(src.bytes, src.svg);
    if (!size.ok()) {
        src.missing = true;
        src.bytes.clear();
        Log::Warning("sprite refused: " + path + " " + size.problem);
        return src;
    }
    src.nativeW = float(size.width);
    src.nativeH = float(size.height);
    return src;
}

SDL_Surface* SpriteAtlas::Rasterise(const Source& src, int bucket) const {
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), int(src.bytes.size()));
    // Scaled so the longer side is `bucket` pixels; the shorter keeps the aspect.
    SDL_Surface* s = src.svg ? IMG_LoadSizedSVG_RW(rw, bucket, bucket) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return s;
}

TexRegion SpriteAtlas::Sprite(const std::string& path, float pixelSize) {
    // Reading and measuring a new file counts as rasterising time too.
    auto known = sources_.find(path);
    if (known == sources_.end() && OutOfTime()) return StandIn(nullptr);
    const uint64_t t0 = SDL_GetPerformanceCounter();
    Source& src = known == sources_.end() ? Load(path) : known->second;
    if (known == sources_.end()) rasterMsThisFrame_ += MsSince(t0);
    if (src.missing) return {};
    int bucket = src.svg ? RasterBucket(maxRasterSize > 0 ? std::min(pixelSize, float(maxRasterSize)) : pixelSize) : 0;
    for (auto& r : src.rasters)
        if (r.bucket == bucket) return r.region;
    if (OutOfTime()) return StandIn(&src);
    const uint64_t t1 = SDL_GetPerformanceCounter();
    SDL_Surface* s = Rasterise(src, bucket);
    TexRegion region;
    if (s) {
        region = Add(s);
        SDL_FreeSurface(s);
    }
    if (!region) {
        Log::Warning("sprite could not be rasterised: " + path);
        src.missing = true;
        return {};
    }
    region.nativeWidth = src.nativeW;
    region.nativeHeight = src.nativeH;
    src.rasters.push_back({bucket, region});
    ++rasterCount_;
    ++rastersThisFrame_;
    rasterMsThisFrame_ += MsSince(t1);
    return region;
}

double SpriteAtlas::MsSince(uint64_t ticks) {
    return double(SDL_GetPerformanceCounter() - ticks) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

bool SpriteAtlas::OutOfTime() const {
    return rasterBudgetMs >= 0 && rasterMsThisFrame_ >= rasterBudgetMs &&
           (starvedFrames_ < kMaxStarvedFrames || rastersThisFrame_ > 0);
}

TexRegion SpriteAtlas::StandIn(const Source* src) {
    refusedThisFrame_ = true;
    TexRegion standIn = src && !src->rasters.empty() ? src->rasters.back().region : TexRegion{};
    standIn.provisional = true;
    return standIn;
}

// Shelf packing of the framed size; x, y come back as the picture's own top-left corner.
bool SpriteAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    int fw = w + 2 * kPad, fh = h + 2 * kPad;
    if (fw > pageSize_ || fh > pageSize_) return false;
    auto fits = [&](Page& p) {
        if (p.shelfX + fw > pageSize_) {  // next shelf
            p.shelfY += p.shelfH;
            p.shelfX = 0;
            p.shelfH = 0;
        }
        if (p.shelfY + fh > pageSize_) return false;
        x = p.shelfX + kPad;
        y = p.shelfY + kPad;
        p.shelfX += fw;
        p.shelfH = std::max(p.shelfH, fh);
        return true;
    };
    if (!pages_.empty() && fits(pages_.back())) {
        page = &pages_.back();
        return true;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!t) return false;
    // A browser's new texture is zeroed already; clearing a page there again (16 MB made and
    // uploaded) took a frame tens of milliseconds.
    if (!kInBrowser) {
        std::vector<uint32_t> clear(size_t(pageSize_) * size_t(pageSize_), 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), pageSize_ * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages_.push_back({t, 0, 0, 0});
    page = &pages_.back();
    return fits(*page);
}

TexRegion SpriteAtlas::Add(SDL_Surface* surface) {
    if (!surface || !renderer_) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    TexRegion r;
    r.width = argb->w;
    r.height = argb->h;
    r.nativeWidth = float(argb->w);
    r.nativeHeight = float(argb->h);
    r.opaque = AllOpaque(argb);
    Page* page = nullptr;
    int x = 0, y = 0;
    if (Place(argb->w, argb->h, page, x, y)) {
        std::vector<uint32_t> framed;
        Extrude(argb, framed);
        SDL_Rect dst{x - kPad, y - kPad, argb->w + 2 * kPad, argb->h + 2 * kPad};
        SDL_UpdateTexture(page->texture, &dst, framed.data(), dst.w * 4);
        r.texture = page->texture;
        float inv = 1.0f / float(pageSize_);
        r.u0 = float(x) * inv;
        r.v0 = float(y) * inv;
        r.u1 = float(x + argb->w) * inv;
        r.v1 = float(y + argb->h) * inv;
    } else {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, argb);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            loose_.push_back(t);
            r.texture = t;
        }
    }
    SDL_FreeSurface(argb);
    return r;
}

}  // namespace platform
