/*
 * Turns styled text into textures through SDL_ttf and keeps each one until it has gone unused for
 * a number of frames. Get is the way in: it answers from the entries, puts a text off when the
 * frame's time is spent, or builds a surface and uploads it. Digits and a few signs are assembled
 * from glyph surfaces rendered once and go onto shared pages; other text is rendered whole and
 * gets its own texture. EndFrame has to run once per frame, since it resets the time budget and
 * advances the frame count that entries age by.
 */
#include "platform/render/TextCache.h"
#include <cstring>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <string_view>
#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace platform {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf may already be running, so it is started only when nobody has done so. On failure
    // Get returns empty regions and the rest of the program goes on without text.
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) Log::Warning(std::string("text is off: TTF_Init failed: ") + TTF_GetError());
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it.
TextCache::~TextCache() {
    // A negative page marks a texture the entry owns. Entries on a page only borrow the page's
    // texture, which is destroyed once in the next loop.
    for (auto& [k, e] : entries_)
        if (e.page < 0) SDL_DestroyTexture(e.region.texture);
    for (auto& p : pages_) SDL_DestroyTexture(p.texture);
    for (auto& [k, set] : glyphSets_)
        for (auto& [c, g] : set.glyphs) {
            SDL_FreeSurface(g.body);
            SDL_FreeSurface(g.rim);
        }
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// Opens a font once per size and weight. The fonts stay owned by the cache, so callers must not
// close them, and must set the outline back to 0 after changing it because the same font serves
// later renders.
TTF_Font* TextCache::Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = GameDataDir() + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    // A missing regular face falls back to the bold one; a missing bold face has no fallback.
    if (!f && !bold) f = TTF_OpenFont((GameDataDir() + "/fonts/DejaVuSans-Bold.ttf").c_str(), px);
    if (!f && !fontMissing_) {
        fontMissing_ = true;
        Log::Warning("font not found: " + path);
    }
    // A failed open is stored as null too, so the disk is not tried again for that size and weight
    // on every text.
    fonts_[key] = f;
    return f;
}

// Opens its own two fonts at a fixed size, so it works without a TextCache. A font that cannot be
// opened counts as lacking every glyph, and if SDL_ttf cannot start the whole text is returned as
// it came.
std::string TextCache::MissingGlyphs(const std::string& utf8) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return utf8;
    TTF_Font* fonts[] = {TTF_OpenFont((GameDataDir() + "/fonts/DejaVuSans.ttf").c_str(), 16),
                         TTF_OpenFont((GameDataDir() + "/fonts/DejaVuSans-Bold.ttf").c_str(), 16)};
    std::string missing;
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the sequence length. The next line cuts it to what is left, so a
        // text ending in the middle of a character is not read past its end.
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, utf8.size() - i);
        // Keeps the payload bits of the lead byte, then adds six from each following byte. For C3
        // A9 the length is 2, the mask 0x7F >> 2 = 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9.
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

// Every field of the style has to be in the key, or two looks would share one picture. The text
// comes last, after a fixed number of fields, so a '|' inside it cannot be mistaken for a
// separator.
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

namespace {
// What damage numbers, the timer and the tallies are written with.
constexpr std::string_view kCounterCharacters = "0123456789:+-.,/%xX ";
}  // namespace

// Compares byte by byte: "12:05" passes, "Lv 3" fails at the L, and any multi-byte UTF-8 character
// fails because its bytes are not in the set.
bool TextCache::IsCounterText(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (kCounterCharacters.find(c) == std::string_view::npos) return false;
    return true;
}

// Each character of the set is rendered alone in white, fill and outline apart, the first time
// a counter text of this size, weight and outline is asked for; colours are applied when a text
// is laid out (the font library's blended text is its colour with the glyph's coverage as alpha).
TextCache::GlyphSet& TextCache::GlyphsFor(const TextStyle& st) {
    // Text and colours are neutralised before the key is made, so a red "12" and a blue "7" of one
    // size share a set. The outline's alpha is left in, because it is rendered into the rim
    // surfaces and not applied at layout.
    TextStyle look = st;
    look.text.clear();
    look.r = look.g = look.b = 255;
    look.outlineR = look.outlineG = look.outlineB = 255;
    GlyphSet& set = glyphSets_[Key(look)];
    if (set.complete) return set;
    // Set before the work, so a set whose font or glyphs failed is not attempted again;
    // RenderCounter then finds the glyph missing and Get falls back to Render.
    set.complete = true;
    TTF_Font* font = Font(std::clamp(st.pixelSize, 4, 512), st.bold);
    if (!font) return set;
    for (char c : kCounterCharacters) {
        TextStyle one = look;
        one.text = std::string(1, c);
        one.outline = false;
        Glyph g;
        int minX, maxX, minY, maxY;
        // The advance is read while the font's outline is 0, so the pen steps are those of the
        // plain fill glyphs.
        if (TTF_GlyphMetrics32(font, Uint32(c), &minX, &maxX, &minY, &maxY, &g.advance) != 0) continue;
        g.body = Render(one);
        if (st.outline && st.outlinePixels > 0) {
            TTF_SetFontOutline(font, st.outlinePixels);
            ++rendersThisFrame_;
            ++rendersTotal_;
            g.rim = TTF_RenderUTF8_Blended(font, one.text.c_str(), {255, 255, 255, st.outlineA});
            TTF_SetFontOutline(font, 0);
        }
        // Only glyphs with a body are stored, which lets RenderCounter use the body without a
        // check.
        if (g.body) set.glyphs[c] = g;
    }
    return set;
}

// The same picture as Render gives for one line: pen positions by advances, outlines of every
// glyph first, fills on top, the fill shifted by the outline width. Null when a glyph is missing.
SDL_Surface* TextCache::RenderCounter(const TextStyle& st) {
    GlyphSet& set = GlyphsFor(st);
    const bool outlined = st.outline && st.outlinePixels > 0;
    const int o = outlined ? st.outlinePixels : 0;
    int width = 0, height = 0, pen = 0, rimWidth = 0, rimHeight = 0;
    for (char c : st.text) {
        auto it = set.glyphs.find(c);
        if (it == set.glyphs.end() || (outlined && !it->second.rim)) return nullptr;
        const Glyph& g = it->second;
        width = std::max(width, pen + g.body->w);
        height = std::max(height, g.body->h);
        if (g.rim) {
            rimWidth = std::max(rimWidth, pen + g.rim->w);
            rimHeight = std::max(rimHeight, g.rim->h);
        }
        pen += g.advance;
    }
    // Advances can reach past the last glyph's pixels, so the picture is at least as wide as the
    // final pen position.
    width = std::max(width, pen);
    // The fill needs room for the outline on both sides: a 30x20 fill with a 2 pixel outline takes
    // at least 34x24, more if the rims reach further.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(rimWidth, width + 2 * o), std::max(rimHeight, height + 2 * o), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    auto place = [&](bool rims) {
        int x = 0;
        for (char c : st.text) {
            const Glyph& g = set.glyphs.at(c);
            SDL_Surface* src = rims ? g.rim : g.body;
            // As the whole-line path: outlines copied, fills blended over them.
            SDL_SetSurfaceBlendMode(src, rims || !outlined ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // The glyph surfaces are white, so the colour mod gives exactly the wanted colour. It
            // stays on the shared surface, which is why it is set again before each blit.
            if (rims) SDL_SetSurfaceColorMod(src, st.outlineR, st.outlineG, st.outlineB);
            else SDL_SetSurfaceColorMod(src, st.r, st.g, st.b);
            SDL_Rect at{x + (rims ? 0 : o), rims ? 0 : o, src->w, src->h};
            SDL_BlitSurface(src, nullptr, out, &at);
            x += g.advance;
        }
    };
    if (outlined) place(true);
    place(false);
    return out;
}

// Renders the whole text in one go, wrapped or not; the caller owns the result. If the outline
// cannot be rendered the plain fill is returned, while a failed fill or target surface gives null.
SDL_Surface* TextCache::Render(const TextStyle& st) {
    ++rendersThisFrame_;
    ++rendersTotal_;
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
    // The wrap width grows by the outline on both sides, as the glyphs do: 200 with a 3 pixel
    // outline becomes 206.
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

// Tries the current shelf, then a new one below it. It must follow the same wrapping rule as
// PlaceOnPage, which places the text without checking the height again. A text taller than its
// shelf is fine, because nothing lies below the current shelf yet.
bool TextCache::Fits(const Page& p, int w, int h) const {
    int y = p.shelfY, x = p.penX;
    if (x + w > kPageSize) {
        y += p.shelfHeight + kPagePadding;
        x = 0;
    }
    return x + w <= kPageSize && y + h <= kPageSize;
}

// Copies a counter text onto a page with room, emptying pages nothing is left on; false when
// it is too big for a page or no page can be made (it then gets its own texture).
bool TextCache::PlaceOnPage(SDL_Surface* s, Entry& e) {
    // The copy below moves raw 4-byte pixels, so the surface must have the page's format.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w > kPageSize || s->h > kPageSize) return false;
    int chosen = -1;
    for (size_t i = 0; i < pages_.size() && chosen < 0; ++i)
        if (Fits(pages_[i], s->w, s->h)) chosen = int(i);
    // A page nothing is left on is written over as it is: each text clears the padding around
    // itself, so the whole page (16 MB, a long upload) is cleared only once, when it is made.
    for (size_t i = 0; i < pages_.size() && chosen < 0; ++i)
        if (pages_[i].live == 0) {
            Page& p = pages_[i];
            p.shelfY = p.shelfHeight = p.penX = 0;
            chosen = int(i);
        }
    if (chosen < 0) {
        Page p;
        p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!p.texture) return false;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        std::vector<uint32_t> clear(size_t(kPageSize) * kPageSize, 0);
        SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPageSize * 4);
        pages_.push_back(p);
        chosen = int(pages_.size() - 1);
    }
    // Taken only after a possible push_back, which may move the pages. Entries store the index for
    // the same reason.
    Page& p = pages_[size_t(chosen)];
    if (p.penX + s->w > kPageSize) {
        p.shelfY += p.shelfHeight + kPagePadding;
        p.penX = 0;
        p.shelfHeight = 0;
    }
    SDL_Rect at{p.penX, p.shelfY, s->w, s->h};
    // The text with its padding cleared on every side: the padding left and above is that of the
    // texts placed before it, the one right and below is its own, and filtering reads into it.
    const int x0 = std::max(0, at.x - kPagePadding), y0 = std::max(0, at.y - kPagePadding);
    const int x1 = std::min(kPageSize, at.x + at.w + kPagePadding), y1 = std::min(kPageSize, at.y + at.h + kPagePadding);
    SDL_Rect padded{x0, y0, x1 - x0, y1 - y0};
    std::vector<uint32_t> pixels(size_t(padded.w) * size_t(padded.h), 0);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&pixels[size_t(y + at.y - y0) * size_t(padded.w) + size_t(at.x - x0)],
                    static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), size_t(s->w) * 4);
    // The pen, shelf height and live count move only once the upload has worked; otherwise Get
    // gives the text its own texture.
    if (SDL_UpdateTexture(p.texture, &padded, pixels.data(), padded.w * 4) != 0) return false;
    p.penX += s->w + kPagePadding;
    p.shelfHeight = std::max(p.shelfHeight, s->h);
    ++p.live;
    e.page = chosen;
    e.region.texture = p.texture;
    e.region.u0 = float(at.x) / kPageSize;
    e.region.v0 = float(at.y) / kPageSize;
    e.region.u1 = float(at.x + at.w) / kPageSize;
    e.region.v1 = float(at.y + at.h) / kPageSize;
    e.region.width = e.region.nativeWidth = s->w;
    e.region.height = s->h;
    e.region.nativeHeight = float(s->h);
    return true;
}

// Returns a cached region or makes the text now. The region's texture belongs to the cache, so ask
// again each frame instead of holding on to it: asking is also what keeps the entry alive.
TexRegion TextCache::Get(const TextStyle& st, TextWait wait) {
    if (!ttfReady_ || !renderer_ || st.text.empty()) return {};
    std::string key = Key(st);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.region;
    }
    // The first text of a frame is made whatever the budget, so waiting texts do get their turn.
    // With a budget of 2 ms, a first text taking 5 ms is finished and the next one that may wait
    // is put off. Nothing is stored for it, so the next call tries again.
    if (wait == TextWait::MayWait && renderBudgetMs >= 0 && madeThisFrame_ > 0 && msThisFrame_ >= renderBudgetMs) {
        TexRegion putOff;
        putOff.provisional = true;
        return putOff;
    }
    const uint64_t t0 = SDL_GetPerformanceCounter();
    Entry e;
    e.lastUsed = frame_;
    // Wrapped text is left to Render, since RenderCounter lays out a single line. A null from
    // RenderCounter also leads to Render.
    SDL_Surface* s = IsCounterText(st.text) && st.wrapWidth <= 0 ? RenderCounter(st) : nullptr;
    const bool counter = s != nullptr;
    if (!s) s = Render(st);
    if (s && counter && PlaceOnPage(s, e)) {
        SDL_FreeSurface(s);
    } else if (s) {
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
    // Stored even when no texture came out, so a text that fails is not rendered again each frame
    // while it is still being asked for.
    entries_.emplace(std::move(key), e);
    return e.region;
}

void TextCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    rendersLastFrame_ = rendersThisFrame_;
    rendersThisFrame_ = 0;
    msThisFrame_ = 0;
    madeThisFrame_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With 120 idle frames, an entry last used in frame 10 is kept while the count is at 130
        // and dropped at 131.
        if (frame_ - it->second.lastUsed > uint64_t(maxIdleFrames)) {
            // A text on a page only gives up its claim; the page's texture stays for PlaceOnPage
            // to write over.
            if (it->second.page >= 0) --pages_[size_t(it->second.page)].live;
            else if (it->second.region.texture) SDL_DestroyTexture(it->second.region.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
