#pragma once
// Helpers for building the menus and panels in code, sized for a phone: 1080 x 1920 canvas
// units, touch targets at least 140 tall, text at least 44.
#include <string>
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "scenes/UiKit.h"

namespace hexfall::menu {

constexpr float kMinTouchHeight = 140;
constexpr float kMinTextSize = 44;

constexpr const char* kPanelSprite = "sprites/ui/panel.svg";
constexpr const char* kPrimarySprite = "sprites/ui/button_primary.svg";
constexpr const char* kSecondarySprite = "sprites/ui/button_secondary.svg";
constexpr const char* kPressedSprite = "sprites/ui/button_pressed.svg";
constexpr const char* kDisabledSprite = "sprites/ui/button_disabled.svg";
constexpr const char* kTabOffSprite = "sprites/ui/tab_off.svg";

// The same rectangles as the game screens use.
using ui::Rect;
using ui::Stretch;

inline platform::Image* Picture(platform::SceneObject* o, const std::string& sprite,
                                platform::ImageType type = platform::ImageType::Simple, float border = 48) {
    auto* img = o->AddComponent<platform::Image>();
    img->sprite = sprite;
    img->type = type;
    img->sliceBorder = border;
    return img;
}

// A sliced panel that swallows taps, so nothing behind it reacts.
inline platform::Image* Panel(platform::SceneObject* o) {
    auto* img = Picture(o, kPanelSprite, platform::ImageType::Sliced, 48);
    img->raycastTarget = true;
    return img;
}

inline platform::TextLabel* Label(platform::SceneObject* o, const std::string& text, float fontSize,
                                  platform::TextAlign align = platform::TextAlign::Center) {
    auto* t = o->AddComponent<platform::TextLabel>();
    t->text = text;
    t->fontSize = fontSize < kMinTextSize ? kMinTextSize : fontSize;
    t->alignment = align;
    t->outlineWidth = fontSize >= 90 ? 6 : 4;
    return t;
}

inline platform::TextLabel* LabelRect(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                                      platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size,
                                      const std::string& text, float fontSize,
                                      platform::TextAlign align = platform::TextAlign::Center) {
    return Label(Rect(e, name, parent, anchor, offset, size), text, fontSize, align);
}

// A button with a sliced background and a centred caption (caption may be empty).
inline platform::Button* TextButton(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                                    platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size,
                                    const std::string& sprite, const std::string& caption, float fontSize = 64) {
    if (size.y < kMinTouchHeight) size.y = kMinTouchHeight;
    auto* o = Rect(e, name, parent, anchor, offset, size);
    auto* img = Picture(o, sprite, platform::ImageType::Sliced, 32);
    if (sprite.find("/tab_") != std::string::npos) {  // tabs: 160 x 64 with a thin bottom rim
        img->sliceBorder = 24;
        img->sliceBottom = 8;
    }
    img->raycastTarget = true;
    auto* b = o->AddComponent<platform::Button>();
    b->pressedSprite = kPressedSprite;
    b->disabledSprite = kDisabledSprite;
    if (!caption.empty()) Label(Stretch(e, "Label", o), caption, fontSize);
    return b;
}

// A square button showing an icon.
inline platform::Button* IconButton(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                                    platform::Vec2 anchor, platform::Vec2 offset, float side, const std::string& icon) {
    if (side < kMinTouchHeight) side = kMinTouchHeight;
    auto* o = Rect(e, name, parent, anchor, offset, {side, side});
    auto* img = Picture(o, icon);
    img->preserveAspect = true;
    img->raycastTarget = true;
    return o->AddComponent<platform::Button>();
}

// A horizontal slider: track, fill and knob; the value runs 0..1.
inline platform::Slider* HSlider(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                                 platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size,
                                 const std::string& track, const std::string& fill, const std::string& knob,
                                 float trackBorder = 16) {
    if (size.y < kMinTouchHeight) size.y = kMinTouchHeight;
    auto* o = Rect(e, name, parent, anchor, offset, size);
    auto* back = Picture(Rect(e, "Track", o, {0.5f, 0.5f}, {0, 0}, {size.x, 48}), track, platform::ImageType::Sliced,
                        trackBorder);  // half the art's height: the rounded caps
    back->raycastTarget = false;  // a press on the track is the slider's, not a cover's
    auto* fillImg = Picture(Rect(e, "Fill", o, {0.5f, 0.5f}, {0, 0}, {size.x, 48}), fill, platform::ImageType::Filled);
    auto* slider = o->AddComponent<platform::Slider>();
    slider->fill = fillImg;
    if (!knob.empty()) slider->handle = Picture(Rect(e, "Knob", o, {0, 0.5f}, {0, 0}, {96, 96}), knob);
    return slider;
}

}  // namespace hexfall::menu
