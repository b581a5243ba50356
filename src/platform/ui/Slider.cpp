/*
 * Keeps a slider's value in range, mirrors it in the fill image and notifies handlers of changes.
 */
#include "platform/ui/Slider.h"
#include <cmath>
#include "platform/ui/Image.h"

namespace platform {

float Slider::Clamped(float v) const {
    // std::clamp needs ordered bounds, so a minValue above maxValue is swapped.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Refresh() {
    if (fill) fill->fillAmount = normalizedValue();
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    Refresh();
}

void Slider::SetValue(float v) {
    float nv = Clamped(v);
    bool changed = nv != value_;
    value_ = nv;
    Refresh();
    if (!changed) return;
    // Handlers run from a copy, so they may add listeners during the loop.
    auto copy = listeners_;
    for (auto& h : copy) h(value_);
}

}  // namespace platform
