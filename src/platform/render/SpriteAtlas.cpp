#include "platform/render/SpriteAtlas.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr int kPad = 2;  // transparent gap between pictures so filtering never reads a neighbour

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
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
    std::ifstream in(AssetPath(path), std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    src.bytes = ss.str();
    src.svg = EndsWith(path, ".svg");
    if (src.bytes.empty()) {
        src.missing = true;
        Log::Warning("sprite not found: " + path);
        return src;
    }
    // The natural size: from the file itself (SVG at scale 1, PNG as it is).
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), int(src.bytes.size()));
    SDL_Surface* s = src.svg ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) {
        src.missing = true;
        Log::Warning("sprite could not be read: " + path + " (" + SDL_GetError() + ")");
        return src;
    }
    src.nativeW = float(s->w);
    src.nativeH = float(s->h);
    SDL_FreeSurface(s);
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
    Source& src = Load(path);
    if (src.missing) return {};
    int bucket = src.svg ? RasterBucket(pixelSize) : 0;
    for (auto& r : src.rasters)
        if (r.bucket == bucket) return r.region;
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
    return region;
}

bool SpriteAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    if (w + 2 * kPad > pageSize_ || h + 2 * kPad > pageSize_) return false;
    auto fits = [&](Page& p) {
        if (p.shelfX + w + kPad > pageSize_) {  // next shelf
            p.shelfY += p.shelfH;
            p.shelfX = kPad;
            p.shelfH = 0;
        }
        if (p.shelfY + h + kPad > pageSize_) return false;
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w + kPad;
        p.shelfH = std::max(p.shelfH, h + kPad);
        return true;
    };
    if (!pages_.empty() && fits(pages_.back())) {
        page = &pages_.back();
        return true;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!t) return false;
    std::vector<uint32_t> clear(size_t(pageSize_) * size_t(pageSize_), 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), pageSize_ * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages_.push_back({t, kPad, kPad, 0});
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
    Page* page = nullptr;
    int x = 0, y = 0;
    if (Place(argb->w, argb->h, page, x, y)) {
        SDL_Rect dst{x, y, argb->w, argb->h};
        SDL_UpdateTexture(page->texture, &dst, argb->pixels, argb->pitch);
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
