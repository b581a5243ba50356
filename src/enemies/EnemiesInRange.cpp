#include "enemies/EnemiesInRange.h"
#include <algorithm>
#include "game/Player.h"
#include "platform/physics/Physics2D.h"

namespace hexfall {

const std::vector<platform::SceneObject*>& EnemiesInRange::List() {
    DropLeavers();
    return entries_;
}

bool EnemiesInRange::Empty() { return listedCount_ == 0; }

int32_t& EnemiesInRange::CountOf(std::vector<int32_t>& counts, const platform::SceneObject* enemy) {
    const uint64_t id = enemy->id();
    if (id >= counts.size()) counts.resize(size_t(id) + 1, 0);
    return counts[size_t(id)];
}

void EnemiesInRange::Add(platform::SceneObject* enemy) {
    entries_.push_back(enemy);
    entryIds_.push_back(enemy->id());
    ++CountOf(listed_, enemy);
    ++listedCount_;
}

void EnemiesInRange::RemoveFirst(platform::SceneObject* enemy) {
    int32_t& listed = CountOf(listed_, enemy);
    if (listed == 0) return;
    --listed;
    --listedCount_;
    if (listedCount_ == 0) {
        // Nobody left in range: nothing to carry over (and no pointer kept past a scene's end).
        Clear();
        return;
    }
    ++CountOf(leaving_, enemy);
    ++leavingCount_;
}

void EnemiesInRange::Clear() {
    entries_.clear();
    entryIds_.clear();
    std::fill(listed_.begin(), listed_.end(), 0);
    std::fill(leaving_.begin(), leaving_.end(), 0);
    listedCount_ = leavingCount_ = 0;
}

void EnemiesInRange::DropLeavers() {
    if (leavingCount_ == 0) return;
    // The first entries of each leaver go: exactly what one erase per removal would leave.
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        const uint64_t id = entryIds_[r];
        if (leavingCount_ > 0 && id < leaving_.size() && leaving_[size_t(id)] > 0) {
            --leaving_[size_t(id)];
            --leavingCount_;
            continue;
        }
        entries_[w] = entries_[r];
        entryIds_[w++] = id;
    }
    entries_.resize(w);
    entryIds_.resize(w);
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
