#include "enemies/FloatingNumber.h"
#include "enemies/FloatingNumberPool.h"
#include <algorithm>
#include <cmath>
#include "game/Player.h"
#include "game/PlayerHealth.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

void FloatingNumber::OnCreate() {
    pool = FloatingNumberPool::Instance();
    text_ = object().GetComponent<platform::TextLabel>();
}

void FloatingNumber::OnActivate() {
    object().SetLocalPosition(object().localPosition() + offSet);
    Invoke(&FloatingNumber::SetDeactive, "SetDeactive", destroyTime);
}

void FloatingNumber::SetDeactive() {
    // Already back in the pool: a second return would queue the label twice.
    if (!object().activeSelf()) return;
    object().SetActive(false);
    if (pool) {
        pool->Forget(this);
        pool->idleLabels.push_back(&object());
    }
}

void FloatingNumber::OnAfterFrame() { KeepOffTheHero(); }

// A hit next to the hero would put its number over the hero or its bar: the number moves the
// shortest way out of their box, every frame, as both move.
void FloatingNumber::KeepOffTheHero() {
    Player* hero = Player::Instance();
    auto* text = text_;
    if (!hero || !hero->object().activeInHierarchy() || !hero->playerHealthBar || !text || text->text.empty()) return;
    PlayerHealth::WorldBox box = hero->playerHealthBar->HeroAndBarBox(hero->playerSprite);
    // The label's box from its font (world units x 100): a bold digit is under 0.7 of the font
    // size wide, a line under 1.2 high, and the outline adds to both sides.
    float scale = std::fabs(object().lossyScale().y);
    float font = text->fontSize * scale / 100.0f;
    float outline = text->outline ? text->outlineWidth * scale / 100.0f : 0.0f;
    float halfWidth = 0.35f * font * float(text->text.size()) + outline + kHeroClearance;
    float halfHeight = 0.6f * font + outline + kHeroClearance;
    platform::Vec3 at = object().position();
    float left = box.max.x + halfWidth - at.x;   // move right by this to clear
    float right = at.x + halfWidth - box.min.x;  // move left by this
    float down = box.max.y + halfHeight - at.y;  // move up by this
    float up = at.y + halfHeight - box.min.y;    // move down by this
    if (left <= 0 || right <= 0 || down <= 0 || up <= 0) return;  // already clear
    float shortest = std::min({left, right, down, up});
    if (shortest == left) at.x += left;
    else if (shortest == right) at.x -= right;
    else if (shortest == down) at.y += down;
    else at.y -= up;
    object().SetPosition(at);
}

}  // namespace hexfall
