#include "enemies/FCT.h"
#include "enemies/FCTPool.h"

namespace hexfall {

void FCT::OnCreate() { _fctPoolRef = FCTPool::Instance(); }

void FCT::OnActivate() {
    object().SetLocalPosition(object().localPosition() + offSet);
    Invoke(&FCT::SetDeactive, "SetDeactive", destroyTime);
}

void FCT::SetDeactive() {
    // Already back in the pool: a second return would queue the label twice.
    if (!object().activeSelf()) return;
    object().SetActive(false);
    if (_fctPoolRef) _fctPoolRef->fctPool.push_back(&object());
}

}  // namespace hexfall
