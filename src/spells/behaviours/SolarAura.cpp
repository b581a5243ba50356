#include "spells/behaviours/SolarAura.h"

namespace hexfall {

void SolarAura::OnActivate() {
    Aura::OnActivate();
    push = false;
    auto scale = ChangeScale();
    auto pushing = Push();
    _scaleRoutine = StartRoutine(std::move(scale));
    StartPendingDamage();
    _pushRoutine = StartRoutine(std::move(pushing));
}

platform::Routine SolarAura::ChangeScale() {
    while (true) {
        while (_upScale) {
            _currentScale += _dx;
            if (_currentScale > TargetScale) {
                _currentScale = TargetScale;
                _upScale = false;
            }
            object().SetLocalScale({_currentScale, _currentScale, _currentScale});
            const platform::WaitSeconds step{_deltaTime};
            co_await step;
        }
        while (!_upScale) {
            _currentScale -= _dx;
            if (_currentScale < InitScale) {
                _currentScale = InitScale;
                _upScale = true;
            }
            object().SetLocalScale({_currentScale, _currentScale, _currentScale});
            const platform::WaitSeconds step{_deltaTime};
            co_await step;
        }
    }
}

platform::Routine SolarAura::Push() {
    const platform::WaitSeconds every{0.5f};
    while (true) {
        if (push) PushEnemies();
        co_await every;
    }
}

void SolarAura::OnPhysicsStep() {
    object().Rotate(1.0f);
    push = object().localScale().x > 0.97f;
}

}  // namespace hexfall
