// Sprite frames follow the clip's time, across clip switches and clips replaced while playing.
#include <gtest/gtest.h>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

AnimationClip Frames(const std::string& name, std::vector<std::string> frames, float length) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.frames = std::move(frames);
    return c;
}

TEST(AnimatorFrames, RendererShowsTheFrameOfTheClipTime) {
    Engine e;
    SceneObject* o = e.CreateObject("walker");
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip(Frames("walk", {"w0", "w1", "w2", "w3"}, 0.4f));
    anim->AddClip(Frames("hit", {"h0", "h1"}, 0.2f));
    anim->Play("walk");
    EXPECT_EQ(sr->sprite, "w0");
    struct Case {
        const char* play;  // a clip to start first, or null
        float dt;
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, 0.05f, "w0"}, {nullptr, 0.06f, "w1"}, {nullptr, 0.02f, "w1"}, {nullptr, 0.2f, "w3"},
        {nullptr, 0.1f, "w0"},  // looped
        {"hit", 0.0f, "h0"},    {nullptr, 0.15f, "h1"},
        {"walk", 0.0f, "w0"},   // back to the first frame of a clip shown before
        {"walk", 0.0f, "w0"},   {nullptr, 0.15f, "w1"},
    };
    for (const Case& c : cases) {
        if (c.play) anim->Play(c.play);
        anim->Advance(c.dt);
        EXPECT_EQ(sr->sprite, c.shown) << "after " << (c.play ? c.play : "") << " +" << c.dt;
    }
    // Someone else's sprite is replaced when the frame changes.
    sr->sprite = "other";
    anim->Advance(0.1f);
    EXPECT_EQ(sr->sprite, "w2");
}

TEST(AnimatorFrames, ClipReplacedWhilePlayingShowsItsNewFrames) {
    Engine e;
    SceneObject* o = e.CreateObject("walker");
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip(Frames("walk", {"a0", "a1"}, 1.0f));
    anim->Play("walk");
    anim->Advance(0.1f);
    EXPECT_EQ(sr->sprite, "a0");
    anim->AddClip(Frames("walk", {"b0", "b1"}, 1.0f));
    anim->Advance(0.1f);
    EXPECT_EQ(sr->sprite, "b0");
}

}  // namespace
