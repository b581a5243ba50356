#pragma once
// Text rendered with SDL_ttf into textures, one per distinct TextStyle, reused across frames and
// dropped after a while unused (floating numbers come and go). The outline is a second pass with
// TTF_SetFontOutline, drawn under the fill.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include "platform/render/TextureSource.h"

struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // An empty, provisional region for a text put off for time (see renderBudgetMs).
    TexRegion Get(const TextStyle& style, TextWait wait = TextWait::MayWait);
    // Milliseconds of text making allowed in this frame (negative: no limit). Past it, a text not
    // made yet that may wait is left out of this frame and made in a later one; each frame makes
    // one at least.
    double renderBudgetMs = -1;
    // Frees what was not used for `maxIdleFrames` frames.
    void EndFrame(int maxIdleFrames = 120);
    size_t size() const { return entries_.size(); }
    bool fontsAvailable() const { return !fontMissing_; }
    // The characters of a UTF-8 text that the regular or the bold UI font has no glyph for
    // (the web build's fonts are cut to the characters the game uses), in order, once each.
    static std::string MissingGlyphs(const std::string& utf8);

private:
    struct Entry {
        TexRegion region;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold);
    SDL_Surface* Render(const TextStyle& st);
    static std::string Key(const TextStyle& st);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    double msThisFrame_ = 0;
    int madeThisFrame_ = 0;
    bool fontMissing_ = false;
    bool ttfReady_ = false;
};

}  // namespace platform
