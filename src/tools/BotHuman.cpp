/*
 * Puts slow, imprecise hands on BotKite's steering: each look stores the camera's rectangle when
 * there is a camera, Sees applies it to what BotKite::Steer considers, and Aimed turns the result
 * by a random angle. Between looks the stored direction is returned unchanged. Cards are scored
 * apart from steering but draw from the same generator.
 */
#include "tools/BotHuman.h"
#include <algorithm>
#include <cmath>
#include "platform/core/SimMath.h"
#include "platform/render/Camera.h"
#include "spells/SpellManager.h"
#include "spells/SpellRecord.h"

namespace hexfall {

using platform::Vec2;

BotHuman::BotHuman(uint64_t seed) : random_(seed ^ 0x9e3779b97f4a7c15ULL) {}

bool BotHuman::Sees(Vec2, Vec2 at) const {
    return std::fabs(at.x - eye_.x) <= halfView_.x && std::fabs(at.y - eye_.y) <= halfView_.y;
}

Vec2 BotHuman::Steer(platform::Engine& engine, Vec2 hero) {
    if (framesToLook_-- > 0) return acting_;
    // With reaimFrames at 15, calls 1 and 16 look; call 1's choice is carried out from call 16,
    // and the first 15 calls return zero.
    framesToLook_ = reaimFrames - 1;
    if (platform::Camera* cam = platform::Camera::main) {
        eye_ = cam->object().position().xy();
        halfView_ = {cam->orthographicSize * cam->aspect(), cam->orthographicSize};
    }
    // The choice of the look before is carried out now; this look's waits for the next.
    acting_ = decided_;
    decided_ = Aimed(BotKite::Steer(engine, hero));
    return acting_;
}

Vec2 BotHuman::Aimed(Vec2 d) {
    if (d.x == 0 && d.y == 0) return d;
    float a = random_.Range(-aimNoiseDegrees, aimNoiseDegrees) * platform::kPi / 180.0f;
    float c = platform::SimMath::Cos(a), s = platform::SimMath::Sin(a);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

int BotHuman::CardScore(platform::SceneObject* t) const {
    constexpr int kEarlySpells = 5;
    SpellManager* m = SpellManager::Instance();
    const SpellRecord* r = SpellManager::RecordOf(t);
    if (!m || !r) return 0;
    auto& owned = m->unlockedAbilities;
    bool isOwned = std::find(owned.begin(), owned.end(), t) != owned.end();
    int level = isOwned ? m->LevelOf(r) : 0;
    int preference = int(owned.size()) < kEarlySpells ? (isOwned ? level : 10) : level;
    // With four spells owned, a new card scores 640 plus the draw and an owned level 3 one 192
    // plus it.
    return preference * 64 + random_.Range(0, 64);
}

}  // namespace hexfall
