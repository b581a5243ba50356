/*
 * Serves sprites and three shapes, drawn once in the constructor, from one atlas and passes text
 * requests to the text cache, both on the same renderer.
 */
#pragma once
// The SDL back end's TextureSource: an atlas for sprites and generated shapes, and the text cache.
#include <memory>
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureSource.h"

namespace platform {

class RenderResources : public TextureSource {
public:
    explicit RenderResources(SDL_Renderer* renderer);
    TexRegion Sprite(const std::string& path, float pixelSize) override { return atlas_.Sprite(path, pixelSize); }
    TexRegion Solid() override { return solid_; }
    TexRegion SoftDot() override { return dot_; }
    TexRegion RoundedRect(float& cornerTexels) override {
        cornerTexels = kCorner;
        return rounded_;
    }
    TexRegion Text(const TextStyle& style, TextWait wait) override { return text_.Get(style, wait); }
    // Runs after the frame is presented or read back; WarmSprites reads the atlas's refusal flag
    // before calling it.
    void EndFrame() {
        text_.EndFrame();
        atlas_.EndFrame();
    }

    SpriteAtlas& atlas() { return atlas_; }
    TextCache& text() { return text_; }
    // Texels per corner of the 64x64 shape, leaving 64 - 2 * 24 = 16 in the middle to stretch.
    static constexpr float kCorner = 24;

private:
    SpriteAtlas atlas_;
    TextCache text_;
    TexRegion solid_, dot_, rounded_;
};

}  // namespace platform
