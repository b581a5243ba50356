#pragma once
// The screen canvases drawn as the game draws them, onto the software target, with the real
// text cache: which texts a frame actually put on the screen.
#include <SDL2/SDL.h>
#include <map>
#include <set>
#include <string>
#include "platform/render/DrawList.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/UIRenderer.h"
#include "support/HeadlessVideo.h"

namespace testsupport {

class DrawnTexts : public platform::TextureSource {
public:
    explicit DrawnTexts(SDL_Renderer* renderer) : resources_(renderer) {}

    platform::TexRegion Sprite(const std::string& path, float px) override { return resources_.Sprite(path, px); }
    platform::TexRegion Solid() override { return resources_.Solid(); }
    platform::TexRegion SoftDot() override { return resources_.SoftDot(); }
    platform::TexRegion RoundedRect(float& cornerTexels) override { return resources_.RoundedRect(cornerTexels); }
    platform::TexRegion Text(const platform::TextStyle& style, platform::TextWait wait) override {
        platform::TexRegion t = resources_.Text(style, wait);
        if (t) textOf_[t.texture] = style.text;
        return t;
    }

    // Milliseconds of text making each frame may spend (0: one new text a frame).
    void SetTextBudget(double ms) { resources_.text().renderBudgetMs = ms; }

    // Draws the screen canvases of a `w` x `h` output and gives the texts that frame showed.
    std::multiset<std::string> DrawFrame(int w, int h) {
        platform::DrawList out;
        platform::UIRenderer::Build(w, h, *this, out);
        std::multiset<std::string> shown;
        for (const auto& run : out.runs())
            if (auto it = textOf_.find(run.texture); it != textOf_.end()) shown.insert(it->second);
        resources_.EndFrame();
        return shown;
    }

private:
    platform::RenderResources resources_;
    std::map<SDL_Texture*, std::string> textOf_;
};

}  // namespace testsupport
