#pragma once
// A slider (also the health and XP bars): value kept within [minValue, maxValue]; the change
// handlers fire only when the value actually changes.
#include <algorithm>
#include <functional>
#include <vector>
#include "platform/core/Behaviour.h"

namespace platform {

class Image;

class Slider : public Behaviour {
public:
    Slider() { SetSteps(0); }
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    bool wholeNumbers = false;
    Image* fill = nullptr;          // its fillAmount follows the value
    Image* handle = nullptr;        // optional knob

    float value() const { return value_; }
    float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f; }
    void SetValue(float v);
    // Sets without calling the handlers.
    void SetValueWithoutNotify(float v);
    void SetMaxValue(float m) { maxValue = m; SetValue(value_); }

    using Handler = std::function<void(float)>;
    void AddListener(Handler h) { listeners_.push_back(std::move(h)); }
    size_t listenerCount() const { return listeners_.size(); }

private:
    float Clamped(float v) const;
    void Refresh();
    float value_ = 0;
    std::vector<Handler> listeners_;
};

}  // namespace platform
