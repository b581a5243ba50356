#pragma once
// A UI picture: a sprite stretched over the object's UIRect, or a plain colour when no sprite.
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Behaviour {
public:
    Image() { SetSteps(0); }
    std::string sprite;
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    float sliceBorder = 48;         // source units kept unscaled at each edge (Sliced)
    // Per-side borders where the art's differ (tabs); negative: sliceBorder.
    float sliceLeft = -1, sliceTop = -1, sliceRight = -1, sliceBottom = -1;
    float fillAmount = 1;           // 0..1 from the left (Filled)
    bool preserveAspect = false;
    bool raycastTarget = false;     // blocks pointer presses under it
};

}  // namespace platform
