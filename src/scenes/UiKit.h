/*
 * Builds screen UI from small parts that callers combine: Rect and Stretch create a new object
 * with a layout, while Picture and Label add a component to an object that exists already.
 * TextButton joins them into one finished button. The helpers return plain pointers to what they
 * made, so callers can adjust it further.
 */
#pragma once
// Small helpers for building screen UI in code: a rectangle, a picture, a label, a button.
#include <string>
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"

namespace hexfall::ui {

// Phone-sized minimums, in canvas units of the 1080 x 1920 reference.
constexpr float kMinTouchHeight = 140;
constexpr float kMinTextSize = 48;

inline platform::SceneObject* Rect(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                                   platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size) {
    auto* o = e.CreateObject(name, parent);
    auto* r = o->AddComponent<platform::UIRect>();
    r->anchor = anchor;
    r->offset = offset;
    r->size = size;
    // The same size goes into both fields, so they agree from the moment of creation.
    r->rectSize = size;
    return o;
}

// Sets only the stretch flag; anchor, offset and size keep their defaults.
inline platform::SceneObject* Stretch(platform::Engine& e, const std::string& name, platform::SceneObject* parent) {
    auto* o = e.CreateObject(name, parent);
    o->AddComponent<platform::UIRect>()->stretch = true;
    return o;
}

// The object must not be null; one made by Rect or Stretch already has the layout a picture needs.
inline platform::Image* Picture(platform::SceneObject* o, const std::string& sprite,
                                platform::ImageType type = platform::ImageType::Simple) {
    auto* img = o->AddComponent<platform::Image>();
    img->sprite = sprite;
    img->type = type;
    return img;
}

inline platform::TextLabel* Label(platform::SceneObject* o, const std::string& text, float fontSize,
                                  platform::Color color = platform::Color::White()) {
    auto* t = o->AddComponent<platform::TextLabel>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // Large text gets the thicker outline: size 90 gives 6, while 89 or kMinTextSize gives 4.
    t->outlineWidth = fontSize >= 90 ? 6 : 4;
    return t;
}

// A button with a sprite background and a centred caption.
inline platform::Button* TextButton(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                                    platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size,
                                    const std::string& sprite, const std::string& caption, float fontSize) {
    auto* o = Rect(e, name, parent, anchor, offset, size);
    auto* img = Picture(o, sprite, platform::ImageType::Sliced);
    img->sliceBorder = 32;  // the button art's rim (240 x 88)
    // Picture does not set this, and the button needs its image to receive touches.
    img->raycastTarget = true;
    auto* b = o->AddComponent<platform::Button>();
    b->pressedSprite = "sprites/ui/button_pressed.svg";
    b->disabledSprite = "sprites/ui/button_disabled.svg";
    // The caption sits on a child that fills the button, apart from the background image.
    Label(Stretch(e, "Label", o), caption, fontSize);
    return b;
}

}  // namespace hexfall::ui
