/*
 * Turns hits into floating numbers, with fewer labels than hits. ShowHit first applies the display
 * mode, then adds the hit to the enemy's fresh label if merging_ has one, and otherwise has Show
 * take a label from the idle queue. When a label's timer ends it calls Forget before it joins the
 * queue again, so merging_ does not keep pointing at an idle label.
 */
#include "enemies/FloatingNumberPool.h"
#include "enemies/FloatingNumber.h"
#include "platform/core/Engine.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

void FloatingNumberPool::OnCreate() { Prefill(); }

void FloatingNumberPool::Prefill() {
    if (!labelTemplate) return;
    auto& engine = object().engine();
    for (int i = 0; i < 40; ++i) {
        auto* label = engine.Instantiate(labelTemplate, platform::Vec3{0, 0, 0}, 0);
        if (!label) return;
        idleLabels.push_back(label);
        label->SetActive(false);
        label->SetParent(&object(), true);
    }
}

platform::SceneObject* FloatingNumberPool::Show(platform::SceneObject* enemy, float Damage,
                                                std::optional<platform::Color> color) {
    if (!labelTemplate || !enemy) return nullptr;
    platform::SceneObject* label = nullptr;
    if (idleLabels.empty()) {
        // A burst beyond the labels made so far: grow by one, never shrink.
        label = object().engine().Instantiate(labelTemplate, enemy->position(), 0);
        if (!label) return nullptr;
        label->SetActive(false);
        idleLabels.push_back(label);
        idleLabels.pop_back();
        label->SetParent(&object(), true);
    } else {
        label = idleLabels.front();
        idleLabels.pop_front();
        // Set before the activation below, since FloatingNumber shifts the label from where it
        // stands when it is activated.
        label->SetPosition(enemy->position());
    }
    if (auto* text = label->GetComponent<platform::TextLabel>()) {
        text->text = platform::FormatFloat(Damage);
        if (color) text->color = *color;
    }
    label->SetActive(true);
    return label;
}

void FloatingNumberPool::ShowHit(platform::SceneObject* enemy, float damage, std::optional<platform::Color> color) {
    if (mode == DamageNumberMode::Off || !enemy) return;
    if (mode == DamageNumberMode::BigHits) {
        // Measured against the hits so far, so "big" keeps its meaning as spells grow.
        bool big = averageHit_ >= 0 && damage >= bigHitFactor * averageHit_;
        // Hidden hits count towards the average too. With an average of 10 and a factor of 2, a
        // hit of 24 is shown and moves the average to 10.7. The first hit merely sets the average
        // and is not shown, as -1 marks that there is none yet.
        averageHit_ = averageHit_ < 0 ? damage : averageHit_ + 0.05f * (damage - averageHit_);
        if (!big) return;
    }
    float now = platform::Time::time();
    auto found = merging_.find(enemy);
    if (found != merging_.end()) {
        FloatingNumber* label = found->second;
        // The label must still be visible, belong to this enemy and be young enough. shownAt is
        // not renewed by a merge: with 0.25 seconds, hits at 0, 0.1 and 0.2 add up, and one at 0.3
        // gets a new label.
        if (label->object().activeSelf() && label->enemy == enemy && now - label->shownAt < mergeSeconds) {
            label->total += damage;
            if (auto* text = label->object().GetComponent<platform::TextLabel>())
                text->text = platform::FormatFloat(label->total);
            return;
        }
        merging_.erase(found);
    }
    auto* shown = Show(enemy, damage, color);
    if (!shown) return;
    if (auto* label = shown->GetComponent<FloatingNumber>()) {
        label->enemy = enemy;
        label->total = damage;
        label->shownAt = now;
        merging_[enemy] = label;
    }
}

void FloatingNumberPool::Forget(FloatingNumber* label) {
    if (!label->enemy) return;
    auto found = merging_.find(label->enemy);
    // The enemy may have a newer label by now. Comparing the pointers keeps an old label's return
    // from cutting the new one off from merging.
    if (found != merging_.end() && found->second == label) merging_.erase(found);
    label->enemy = nullptr;
}

}  // namespace hexfall
