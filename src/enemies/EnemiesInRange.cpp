#include "enemies/EnemiesInRange.h"
#include <algorithm>
#include "game/Player.h"
#include "platform/physics/Physics2D.h"

namespace hexfall {

platform::SceneObject* EnemiesInRange::FindBestTarget() {
    auto& list = inRange;
    if (list.empty()) return nullptr;
    Player* player = Player::Instance();
    if (!player) return list.front();
    // One pass, strict less-than: the same answer as a stable sort by distance (ties keep the
    // earlier entry) without copying the list on every volley.
    platform::Vec2 p = player->object().position().xy();
    platform::SceneObject* best = nullptr;
    float bestDist = 0;
    for (auto* e : list) {
        // Real distances, not squared ones, so float ties fall exactly as a sort by distance would.
        float d = platform::Vec2::Distance(p, e->position().xy());
        if (!best || d < bestDist) {
            best = e;
            bestDist = d;
        }
    }
    return best;
}

void EnemiesInRange::RemoveFirst(platform::SceneObject* enemy) {
    auto& list = inRange;
    auto it = std::find(list.begin(), list.end(), enemy);
    if (it != list.end()) list.erase(it);
}

void EnemiesInRange::OnContactBegin(platform::Collider2D& other) {
    if (other.object().CompareTag("Enemy")) inRange.push_back(&other.object());
}

void EnemiesInRange::OnContactEnd(platform::Collider2D& other) {
    if (other.object().CompareTag("Enemy")) RemoveFirst(&other.object());
}

}  // namespace hexfall
