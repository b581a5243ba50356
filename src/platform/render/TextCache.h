#pragma once
// Text rendered with SDL_ttf into textures, one per distinct TextStyle, reused across frames and
// dropped after a while unused (floating numbers come and go). The outline is a second pass with
// TTF_SetFontOutline, drawn under the fill. Counter texts (digits and the few signs numbers use,
// one line) are laid out glyph by glyph from glyphs rendered once per look, so the font library
// does no work in play frames for damage numbers, timers and tallies. Those counter texts share
// texture pages, so a crowd of damage numbers is drawn in one batch rather than one per number.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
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
    // Whether `text` is made from the glyph set rather than by the font library.
    static bool IsCounterText(const std::string& text);
    // Texts the font library rendered: in the frame being drawn, in the last finished frame,
    // and since the cache was made (glyph sets count once per glyph).
    int textsRenderedThisFrame() const { return rendersThisFrame_; }
    int textsRenderedLastFrame() const { return rendersLastFrame_; }
    uint64_t textsRenderedTotal() const { return rendersTotal_; }

private:
    struct Entry {
        TexRegion region;
        uint64_t lastUsed = 0;
        int page = -1;  // a shared page, or its own texture
    };
    // Shelves, left to right, top to bottom; emptied for reuse once no text on it is left.
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfHeight = 0, penX = 0;
        int live = 0;
    };
    static constexpr int kPageSize = 2048;  // as the sprite pages: a crowd's numbers fit on one
    static constexpr int kPagePadding = 1;  // transparent texels between texts
    bool PlaceOnPage(SDL_Surface* s, Entry& e);
    bool Fits(const Page& p, int w, int h) const;
    struct Glyph {
        SDL_Surface* body = nullptr;
        SDL_Surface* rim = nullptr;  // with an outline
        int advance = 0;
    };
    struct GlyphSet {
        std::map<char, Glyph> glyphs;
        bool complete = false;  // every counter character rendered (some may be missing in the font)
    };
    TTF_Font* Font(int pixelSize, bool bold);
    SDL_Surface* Render(const TextStyle& st);
    SDL_Surface* RenderCounter(const TextStyle& st);
    GlyphSet& GlyphsFor(const TextStyle& st);
    static std::string Key(const TextStyle& st);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::map<std::string, GlyphSet> glyphSets_;  // by look (the key of an empty text)
    std::vector<Page> pages_;
    int rendersThisFrame_ = 0, rendersLastFrame_ = 0;
    uint64_t rendersTotal_ = 0;
    uint64_t frame_ = 0;
    double msThisFrame_ = 0;
    int madeThisFrame_ = 0;
    bool fontMissing_ = false;
    bool ttfReady_ = false;
};

}  // namespace platform
