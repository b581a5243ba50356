/*
 * Shows damage numbers with reusable labels. Prefilling parks a stock of them in fctPool; SpawnFCT
 * takes the one that has waited longest, writes the number and activates it, and the label's own
 * timer later puts it back.
 */
#include "enemies/FCTPool.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

void FCTPool::OnCreate() { PreSpawnFCTPoolAndFill(); }

void FCTPool::PreSpawnFCTPoolAndFill() {
    if (!FCTTemplate) return;
    auto& engine = object().engine();
    for (int i = 0; i < 40; ++i) {
        auto* label = engine.Instantiate(FCTTemplate, platform::Vec3{0, 0, 0}, 0);
        // A failed copy ends the prefill early; the pool then starts smaller, and SpawnFCT makes
        // labels when it runs dry.
        if (!label) return;
        fctPool.push_back(label);
        label->SetActive(false);
        label->SetParent(&object(), true);
    }
}

void FCTPool::SpawnFCT(platform::SceneObject* enemy, float Damage, std::optional<platform::Color> color) {
    if (!FCTTemplate || !enemy) return;
    platform::SceneObject* label = nullptr;
    if (fctPool.empty()) {
        // A burst beyond the labels made so far: grow by one, never shrink.
        label = object().engine().Instantiate(FCTTemplate, enemy->position(), 0);
        if (!label) return;
        label->SetActive(false);
        fctPool.push_back(label);
        fctPool.pop_back();
        label->SetParent(&object(), true);
    } else {
        label = fctPool.front();
        fctPool.pop_front();
        // Must come before the activation below, because FCT adds its offset to the current
        // position when activated.
        label->SetPosition(enemy->position());
    }
    if (auto* text = label->GetComponent<platform::TextLabel>()) {
        text->text = platform::FormatFloat(Damage);
        if (color) text->color = *color;
    }
    label->SetActive(true);
}

}  // namespace hexfall
