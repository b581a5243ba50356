/*
 * After each frame, chooses one living boss and mirrors it on the HUD. The timed spawner's list is
 * searched before the wave spawner's, and with no live boss both bar and arrow are hidden.
 * Otherwise the name and fill are refreshed, and the arrow appears only when the boss's position
 * lies outside the camera's view.
 */
#include "enemies/BossBar.h"
#include <algorithm>
#include <cmath>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "enemies/WaveSpawner.h"
#include "platform/render/Camera.h"
#include "platform/core/SimMath.h"

namespace hexfall {

namespace {
Enemy* FirstLive(const std::vector<platform::SceneObject*>& list) {
    for (auto* o : list) {
        if (!o || !o->activeInHierarchy()) continue;
        auto* e = o->GetComponent<Enemy>();
        if (e && e->enemyHealth > 0) return e;
    }
    return nullptr;
}
}  // namespace

Enemy* BossBar::CurrentBoss() {
    if (auto* timed = TimedSpawner::Registered())
        if (auto* e = FirstLive(timed->spawnedBossList)) return e;
    if (auto* waves = WaveSpawner::Registered())
        if (auto* e = FirstLive(waves->spawnedBossList)) return e;
    return nullptr;
}

void BossBar::OnAfterFrame() {
    Enemy* boss = CurrentBoss();
    if (bar) bar->SetActive(boss != nullptr);
    if (!boss) {
        if (arrow) arrow->SetActive(false);
        return;
    }
    if (nameText) nameText->text = boss->title.empty() ? boss->object().name : boss->title;
    // A boss at 30 of 120 fills a quarter; a starting health of zero shows a full bar instead of
    // dividing by zero.
    if (fill) fill->fillAmount = boss->startHealth > 0 ? std::clamp(boss->enemyHealth / boss->startHealth, 0.0f, 1.0f) : 1;

    auto* camera = platform::Camera::main;
    if (!arrow || !camera) return;
    platform::Vec3 c = camera->object().position();
    float halfH = camera->orthographicSize, halfW = halfH * camera->aspect();
    platform::Vec3 at = boss->object().position();
    float dx = at.x - c.x, dy = at.y - c.y;
    bool onScreen = std::fabs(dx) < halfW && std::fabs(dy) < halfH;
    arrow->SetActive(!onScreen);
    if (onScreen) return;
    // Along the line to the boss, stopped at the inset edge of the view.
    float w = std::max(halfW - arrowInset, 0.1f), h = std::max(halfH - arrowInset, 0.1f);
    // The smaller ratio is the edge the line meets first. With w 8, h 4 and an offset of (20, 5),
    // the ratios are 0.4 and 0.8, so the arrow sits at (8, 2) from the centre. The 1e-4 floor
    // avoids dividing by zero when the boss is straight above or beside the centre.
    float scale = std::min(w / std::max(std::fabs(dx), 1e-4f), h / std::max(std::fabs(dy), 1e-4f));
    arrow->SetPosition({c.x + dx * scale, c.y + dy * scale, 0});
    arrow->SetRotation(platform::SimMath::Atan2(dy, dx) * 180.0f / 3.14159265f);
}

}  // namespace hexfall
