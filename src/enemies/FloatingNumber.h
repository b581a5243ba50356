#pragma once
// One floating number: offset when shown, returns itself to the pool after destroyTime. While
// shown it keeps off the hero and its health bar.
#include "platform/core/Engine.h"

namespace platform {
class TextLabel;
}

namespace hexfall {

class FloatingNumberPool;

class FloatingNumber : public platform::Behaviour {
public:
    float destroyTime = 0.5f;
    platform::Vec3 offSet{0, 0.6f, 0};
    FloatingNumberPool* pool = nullptr;
    // The enemy whose hits this label sums while it is fresh, the sum, and when it was shown.
    platform::SceneObject* enemy = nullptr;
    float total = 0;
    float shownAt = 0;

    // World units between a number and the hero's box.
    static constexpr float kHeroClearance = 0.05f;

    void SetDeactive();
    void OnCreate() override;
    void OnActivate() override;
    // After the float-up animation has placed the label for this frame.
    void OnAfterFrame() override;

private:
    void KeepOffTheHero();
    platform::TextLabel* text_ = nullptr;  // found once: hundreds of numbers look every frame
};

}  // namespace hexfall
