#pragma once
// A text label with an outline, so numbers stay readable over the battlefield.
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/ActiveList.h"
#include "platform/render/TextureSource.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

class TextLabel : public Behaviour {
public:
    TextLabel() { SetSteps(0); }
    std::string text;
    Color color = Color::White();
    float fontSize = 48;            // canvas units (or world units × 100 on world-space labels)
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    bool outline = true;
    Color outlineColor{0.08f, 0.05f, 0.12f, 1};
    float outlineWidth = 3;
    bool wrap = false;              // wrap to the UIRect's width
    int sortingOrder = 100;         // for labels in the world (floating numbers)

    // Render bookkeeping: listed while active so the renderer finds it without a scene scan.
    void OnActivate() override { ActiveList<TextLabel>::Add(this, drawSlot_); }
    void OnDeactivate() override { ActiveList<TextLabel>::Remove(drawSlot_); }
    ~TextLabel() override { ActiveList<TextLabel>::Remove(drawSlot_); }
    uint32_t drawSeq() const { return drawSeq_; }

private:
    friend class ActiveList<TextLabel>;
    friend class UIRenderer;
    int32_t drawSlot_ = -1;
    uint32_t drawSeq_ = NextDrawSeq();
    // The look last drawn: shown while a changed text waits for a frame with time to make it.
    struct Drawn {
        TextStyle style;
        bool any = false;
        int framesWaiting = 0;
    };
    mutable Drawn drawn_;
};

}  // namespace platform
