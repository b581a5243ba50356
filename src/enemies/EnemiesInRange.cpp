#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "platform/physics/Physics2D.h"

namespace hexfall {

const std::vector<platform::SceneObject*>& EnemiesInRange::List() {
    DropLeavers();
    return entries_;
}

bool EnemiesInRange::Empty() { return listed_.empty(); }

void EnemiesInRange::Add(platform::SceneObject* enemy) {
    entries_.push_back(enemy);
    ++listed_[enemy];
}

void EnemiesInRange::RemoveFirst(platform::SceneObject* enemy) {
    auto it = listed_.find(enemy);
    if (it == listed_.end()) return;
    if (--it->second == 0) listed_.erase(it);
    ++leaving_[enemy];
}

void EnemiesInRange::Clear() {
    entries_.clear();
    listed_.clear();
    leaving_.clear();
}

void EnemiesInRange::DropLeavers() {
    if (leaving_.empty()) return;
    // The first entries of each leaver go: exactly what one erase per removal would leave.
    size_t w = 0;
    for (platform::SceneObject* e : entries_) {
        if (!leaving_.empty()) {
            auto it = leaving_.find(e);
            if (it != leaving_.end()) {
                if (--it->second == 0) leaving_.erase(it);
                continue;
            }
        }
        entries_[w++] = e;
    }
    entries_.resize(w);
}

platform::SceneObject* EnemiesInRange::FindBestTarget() {
    auto& list = List();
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

void EnemiesInRange::OnContactBegin(platform::Collider2D& other) {
    if (other.object().CompareTag("Enemy")) Add(&other.object());
}

void EnemiesInRange::OnContactEnd(platform::Collider2D& other) {
    if (other.object().CompareTag("Enemy")) RemoveFirst(&other.object());
}

}  // namespace hexfall
