// Stand-in until the save manager lands: registers itself, reads and writes nothing.
#include "meta/SaveManager.h"

namespace hexfall {

void SaveManager::Load() {}
void SaveManager::Save() {}
platform::Routine SaveManager::ErrorPanel(int) { co_return; }
void SaveManager::OnCreate() {
    if (!_instance) _instance = this;
}
void SaveManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace hexfall
