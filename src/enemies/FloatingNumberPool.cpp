#include "enemies/FloatingNumberPool.h"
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

void FloatingNumberPool::Show(platform::SceneObject* enemy, float Damage, std::optional<platform::Color> color) {
    if (!labelTemplate || !enemy) return;
    platform::SceneObject* label = nullptr;
    if (idleLabels.empty()) {
        // A burst beyond the labels made so far: grow by one, never shrink.
        label = object().engine().Instantiate(labelTemplate, enemy->position(), 0);
        if (!label) return;
        label->SetActive(false);
        idleLabels.push_back(label);
        idleLabels.pop_back();
        label->SetParent(&object(), true);
    } else {
        label = idleLabels.front();
        idleLabels.pop_front();
        label->SetPosition(enemy->position());
    }
    if (auto* text = label->GetComponent<platform::TextLabel>()) {
        text->text = platform::FormatFloat(Damage);
        if (color) text->color = *color;
    }
    label->SetActive(true);
}

}  // namespace hexfall
