// Stand-in for the game-over screen until it lands: the revive offer's real-time countdown that
// ends in the game-over panel.
#include "game/GameOverScreen.h"

namespace hexfall {
void GameOverScreen::OnCreate() {
    if (!instance || instance->object().destroyed()) instance = this;
}
void GameOverScreen::OnFirstFrame() {}
void GameOverScreen::ShowReviveUI() {
    if (UICanvasObj) UICanvasObj->SetActive(false);
    if (ReviveUI) ReviveUI->SetActive(true);
    _countDown = 9;
    CountDownRoutine = StartRoutine(CountDown());
}
platform::Routine GameOverScreen::CountDown() {
    while (_countDown > 0) {
        co_await platform::WaitRealSeconds{1.0f};
        _countDown -= 1;
        if (_countDown == 0) ShowGameOverUI();
    }
}
void GameOverScreen::ShowGameOverUI() {
    if (ReviveUI) ReviveUI->SetActive(false);
    if (GameOverScreenObj) GameOverScreenObj->SetActive(true);
}
void GameOverScreen::StopCountDown() {
    if (CountDownRoutine) StopRoutine(CountDownRoutine);
}
}  // namespace hexfall
