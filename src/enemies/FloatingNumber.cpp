#include "enemies/FloatingNumber.h"
#include "enemies/FloatingNumberPool.h"

namespace hexfall {

void FloatingNumber::OnCreate() { pool = FloatingNumberPool::Instance(); }

void FloatingNumber::OnActivate() {
    object().SetLocalPosition(object().localPosition() + offSet);
    Invoke(&FloatingNumber::SetDeactive, "SetDeactive", destroyTime);
}

void FloatingNumber::SetDeactive() {
    // Already back in the pool: a second return would queue the label twice.
    if (!object().activeSelf()) return;
    object().SetActive(false);
    if (pool) {
        pool->Forget(this);
        pool->idleLabels.push_back(&object());
    }
}

}  // namespace hexfall
