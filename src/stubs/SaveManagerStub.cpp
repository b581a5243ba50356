// Stand-in for the save manager until it lands: the singleton with replacement, the error
// panel, and a Save that writes no file but logs as the real one does.
#include "meta/SaveManager.h"
#include "platform/core/Log.h"

namespace hexfall {
void SaveManager::OnCreate() {
    auto& engine = object().engine();
    if (_instance && _instance != this && !_instance->object().destroyed()) engine.Destroy(&_instance->object());
    _instance = this;
    engine.DontDestroyOnLoad(&object());
    Load();
}
void SaveManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}
void SaveManager::Load() {}
void SaveManager::Save() { platform::Log::Warning("Data Saved"); }
platform::Routine SaveManager::ErrorPanel(int errorTimer) {
    if (!_errorPanel || _errorPanel->activeSelf()) co_return;
    _errorPanel->SetActive(true);
    if (_errorOpenAnim) _errorOpenAnim->Play("ErrorOpen_Anim");
    co_await platform::WaitSeconds{float(errorTimer)};
    float closeLength = 0;
    if (_errorCloseAnim) {
        _errorCloseAnim->Play("ErrorClose_Anim");
        closeLength = _errorCloseAnim->GetClipLength("ErrorClose_Anim");
    }
    co_await platform::WaitSeconds{closeLength};
    _errorPanel->SetActive(false);
}
}  // namespace hexfall
