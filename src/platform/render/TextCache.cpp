#include "platform/render/TextCache.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace platform {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) Log::Warning(std::string("text is off: TTF_Init failed: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) SDL_DestroyTexture(e.region.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextCache::Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = GameDataDir() + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && !bold) f = TTF_OpenFont((GameDataDir() + "/fonts/DejaVuSans-Bold.ttf").c_str(), px);
    if (!f && !fontMissing_) {
        fontMissing_ = true;
        Log::Warning("font not found: " + path);
    }
    fonts_[key] = f;
    return f;
}

std::string TextCache::MissingGlyphs(const std::string& utf8) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return utf8;
    TTF_Font* fonts[] = {TTF_OpenFont((GameDataDir() + "/fonts/DejaVuSans.ttf").c_str(), 16),
                         TTF_OpenFont((GameDataDir() + "/fonts/DejaVuSans-Bold.ttf").c_str(), 16)};
    std::string missing;
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, utf8.size() - i);
        Uint32 code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        std::string character = utf8.substr(i, length);
        i += length;
        for (TTF_Font* f : fonts) {
            if ((!f || !TTF_GlyphIsProvided32(f, code)) && missing.find(character) == std::string::npos) missing += character;
        }
    }
    for (TTF_Font* f : fonts)
        if (f) TTF_CloseFont(f);
    return missing;
}

std::string TextCache::Key(const TextStyle& s) {
    std::string k;
    k.reserve(s.text.size() + 40);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d|%d|%u,%u,%u|%d|%u,%u,%u,%u|%d|%d|%d|", s.pixelSize, int(s.bold), s.r, s.g, s.b,
                  int(s.outline), s.outlineR, s.outlineG, s.outlineB, s.outlineA, s.outlinePixels, s.wrapWidth,
                  s.align);
    k += buf;
    k += s.text;
    return k;
}

SDL_Surface* TextCache::Render(const TextStyle& st) {
    TTF_Font* font = Font(std::clamp(st.pixelSize, 4, 512), st.bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, st.align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : st.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                  : TTF_WRAPPED_ALIGN_RIGHT);
    auto draw = [&](SDL_Color c, int wrap) {
        return wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, st.text.c_str(), c, Uint32(wrap))
                        : TTF_RenderUTF8_Blended(font, st.text.c_str(), c);
    };
    SDL_Color fill{st.r, st.g, st.b, 255};
    SDL_Surface* body = draw(fill, st.wrapWidth);
    if (!body) return nullptr;
    if (!st.outline || st.outlinePixels <= 0) return body;
    int o = st.outlinePixels;
    TTF_SetFontOutline(font, o);
    SDL_Surface* rim = draw({st.outlineR, st.outlineG, st.outlineB, st.outlineA}, st.wrapWidth > 0 ? st.wrapWidth + 2 * o : 0);
    TTF_SetFontOutline(font, 0);
    if (!rim) return body;
    // The outline glyphs are the fill glyphs grown by `o` on every side.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(rim->w, body->w + 2 * o), std::max(rim->h, body->h + 2 * o), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        SDL_SetSurfaceBlendMode(rim, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(rim, nullptr, out, nullptr);
        SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
        SDL_Rect at{o, o, body->w, body->h};
        SDL_BlitSurface(body, nullptr, out, &at);
    }
    SDL_FreeSurface(rim);
    SDL_FreeSurface(body);
    return out;
}

TexRegion TextCache::Get(const TextStyle& st, TextWait wait) {
    if (!ttfReady_ || !renderer_ || st.text.empty()) return {};
    std::string key = Key(st);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.region;
    }
    if (wait == TextWait::MayWait && renderBudgetMs >= 0 && madeThisFrame_ > 0 && msThisFrame_ >= renderBudgetMs) {
        TexRegion putOff;
        putOff.provisional = true;
        return putOff;
    }
    const uint64_t t0 = SDL_GetPerformanceCounter();
    Entry e;
    e.lastUsed = frame_;
    if (SDL_Surface* s = Render(st)) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            e.region.texture = t;
            e.region.width = e.region.nativeWidth = s->w;
            e.region.height = s->h;
            e.region.nativeHeight = float(s->h);
        }
        SDL_FreeSurface(s);
    }
    ++madeThisFrame_;
    msThisFrame_ += double(SDL_GetPerformanceCounter() - t0) * 1000.0 / double(SDL_GetPerformanceFrequency());
    entries_.emplace(std::move(key), e);
    return e.region;
}

void TextCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    msThisFrame_ = 0;
    madeThisFrame_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > uint64_t(maxIdleFrames)) {
            if (it->second.region.texture) SDL_DestroyTexture(it->second.region.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
