/*
 * Keeps the walk, slow and timer state of enemies in parallel arrays indexed by slot, so a frame's
 * work is one pass over the active slots. An enemy takes a slot with Join, switches it on and off
 * with Activate and Deactivate, and gives it back with Leave, after which a later Join may reuse
 * it. Timers carry the slot's life counter, and OnTimer drops those whose life has passed. The
 * walk frame is computed from elapsed time, not stepped, so a late frame cannot make the walk
 * drift.
 */
#include "enemies/EnemySystem.h"
#include "enemies/Enemy.h"
#include "platform/render/SpriteRenderer.h"

namespace hexfall {
namespace {
// A timer's payload: the slot, the life it was started in (low bits) and what it ends.
uint64_t Pack(int32_t slot, uint32_t life, EnemySystem::Ends what) {
    // Slot 3, life 5 and Ends::Hold (2) give a high word of 3 and a low word of 5 * 4 + 2 = 22.
    // The two lowest bits have room for one more Ends value; beyond that the shifts here and in
    // OnTimer must change together.
    return (uint64_t(uint32_t(slot)) << 32) | (uint64_t(life & 0x3fffffffu) << 2) | uint64_t(what);
}
}  // namespace

int32_t EnemySystem::Join(Enemy& enemy, const std::vector<std::string>& walkFrames, float walkCycle) {
    int32_t clip = -1;
    for (size_t i = 0; i < clips_.size() && clip < 0; ++i)
        if (clips_[i].length == walkCycle && clips_[i].frames == walkFrames) clip = int32_t(i);
    // Without walk frames the clip stays -1, and ShowFrame then leaves the sprite alone.
    if (clip < 0 && !walkFrames.empty()) {
        clip = int32_t(clips_.size());
        clips_.push_back({walkCycle, walkFrames});
    }
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // The by-slot arrays grow together here. A new one must be added to this list, or its
        // entry for the slot would be out of range.
        slot = int32_t(enemies_.size());
        enemies_.push_back(nullptr);
        life_.push_back(0);
        clip_.push_back(-1);
        walkStart_.push_back(0);
        heldSince_.push_back(-1);
        shownFrame_.push_back(-1);
        nextFrameAt_.push_back(0);
        slows_.push_back(0);
        activeAt_.push_back(-1);
    }
    const size_t s = size_t(slot);
    enemies_[s] = &enemy;
    const uint64_t id = enemy.object().id();
    if (id >= byObject_.size()) byObject_.resize(size_t(id) + 1, nullptr);
    byObject_[size_t(id)] = &enemy;
    ++life_[s];
    clip_[s] = clip;
    heldSince_[s] = -1;
    shownFrame_[s] = -1;
    slows_[s] = 0;
    activeAt_[s] = -1;
    return slot;
}

void EnemySystem::Leave(int32_t slot) {
    // Must come before the pointer is cleared: ShowFrame dereferences the enemy of an active slot.
    Deactivate(slot);
    if (Enemy* e = enemies_[size_t(slot)]; e && e->object().id() < byObject_.size()) byObject_[size_t(e->object().id())] = nullptr;
    enemies_[size_t(slot)] = nullptr;
    freeSlots_.push_back(slot);
}

void EnemySystem::Activate(int32_t slot) {
    const size_t s = size_t(slot);
    walkStart_[s] = object().engine().time();
    heldSince_[s] = -1;
    shownFrame_[s] = -1;
    slows_[s] = 0;
    if (activeAt_[s] < 0) {
        activeAt_[s] = int32_t(active_.size());
        active_.push_back(slot);
    }
    ShowFrame(slot);  // the first frame at once, as a clip started on activation shows it
}

void EnemySystem::Deactivate(int32_t slot) {
    const size_t s = size_t(slot);
    ++life_[s];
    slows_[s] = 0;
    // Removal without shifting: the last entry fills the gap. With active_ = [4, 7, 9], dropping
    // slot 4 gives [9, 7] and activeAt_[9] = 0. The -1 is written last so that it also holds when
    // the slot is itself the last entry.
    if (activeAt_[s] >= 0) {
        int32_t last = active_.back();
        active_[size_t(activeAt_[s])] = last;
        activeAt_[size_t(last)] = activeAt_[s];
        active_.pop_back();
        activeAt_[s] = -1;
    }
}

void EnemySystem::StartTimer(int32_t slot, Ends what, float seconds) {
    Behaviour::StartTimer(seconds, Pack(slot, life_[size_t(slot)], what));
}

void EnemySystem::OnTimer(uint64_t payload) {
    const auto slot = int32_t(payload >> 32);
    const auto life = uint32_t(payload >> 2) & 0x3fffffffu;
    const auto what = Ends(payload & 3u);
    if (size_t(slot) >= enemies_.size() || !enemies_[size_t(slot)]) return;
    if ((life_[size_t(slot)] & 0x3fffffffu) != life) return;  // it died or left since
    Enemy& e = *enemies_[size_t(slot)];
    switch (what) {
        case Ends::Slow: e.EndSlow(); break;
        case Ends::Freeze: e.EndFreeze(); break;
        case Ends::Hold: e.EndHold(); break;
    }
}

void EnemySystem::HoldWalk(int32_t slot) {
    const size_t s = size_t(slot);
    // A second hold keeps the first one's time, so overlapping holds freeze a single pose.
    if (heldSince_[s] < 0) heldSince_[s] = object().engine().time();
}

void EnemySystem::ResumeWalk(int32_t slot) {
    const size_t s = size_t(slot);
    if (heldSince_[s] < 0) return;
    // Moves the start by the length of the hold. A walk begun at 10, held at 12 and resumed at 15
    // now starts at 13, so it goes on from 2 seconds in.
    walkStart_[s] += object().engine().time() - heldSince_[s];
    heldSince_[s] = -1;
    nextFrameAt_[s] = 0;
}

int32_t EnemySystem::FrameAt(const WalkClip& clip, double since, double& untilNext) const {
    const auto n = int32_t(clip.frames.size());
    untilNext = 1e30;  // a still clip never changes
    if (clip.length <= 0 || n <= 1) return 0;
    const double length = double(clip.length);
    if (since <= 0) {
        untilNext = length / double(n) - since;
        return 0;
    }
    // Looping: the time into the current cycle, as a looping clip's time runs (0, length].
    double t = since - double(int64_t(since / length)) * length;
    // With 4 frames over 1 second, since = 2.6 gives t = 0.6, frame 2 and 0.15 until the next. At
    // since = 2.0, t becomes 1, which the clamp below turns into frame 3, the end of the cycle.
    if (t == 0) t = length;
    auto i = int32_t(t / length * double(n));
    if (i >= n) i = n - 1;
    // The frame shown changes once t passes the frame's end (at the cycle's end, the next cycle).
    untilNext = double(i + 1) * length / double(n) - t;
    if (!(untilNext > 0)) untilNext = 0;  // on the edge by rounding: look again next frame
    return i;
}

void EnemySystem::ShowFrame(int32_t slot) {
    const size_t s = size_t(slot);
    if (clip_[s] < 0) return;
    const WalkClip& clip = clips_[size_t(clip_[s])];
    const double now = heldSince_[s] >= 0 ? heldSince_[s] : object().engine().time();
    double untilNext = 0;
    const int32_t frame = FrameAt(clip, now - walkStart_[s], untilNext);
    nextFrameAt_[s] = now + untilNext;
    if (frame == shownFrame_[s]) return;
    shownFrame_[s] = frame;
    if (auto* sprite = enemies_[s]->enemySpriteRenderer) sprite->sprite = clip.frames[size_t(frame)];
}

void EnemySystem::OnAfterFrame() {
    const double now = object().engine().time();
    for (int32_t slot : active_)
        if (heldSince_[size_t(slot)] < 0 && nextFrameAt_[size_t(slot)] <= now) ShowFrame(slot);
}

}  // namespace hexfall
