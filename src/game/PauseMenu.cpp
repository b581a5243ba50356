#include "game/PauseMenu.h"
#include "game/SceneId.h"
#include "platform/input/Input.h"

namespace hexfall {

namespace {
void Show(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// A run left from the pause panel would otherwise start the next one marked as paused.
void PauseMenu::OnCreate() { GameIsPaused = false; }

// Escape and Back do what the visible buttons would: resume from the pause panel or the skill
// tree, back from the options to the pause panel, pause a running game. Elsewhere (level-up, revive, game over) time is stopped by
// something else and the key does nothing.
void PauseMenu::OnFrame() {
    if (!platform::Input::PausePressedThisFrame()) return;
    if (optionsUI && optionsUI->activeSelf()) {
        CloseOptions();
        return;
    }
    bool panelUp = (pauseMenuUI && pauseMenuUI->activeSelf()) || (skillTreeUI && skillTreeUI->activeSelf());
    if (panelUp) {
        Resume();
        return;
    }
    if (pauseButton && pauseButton->activeInHierarchy() && platform::Time::timeScale() > 0) Pause();
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused && !GameIsPaused && platform::Time::timeScale() > 0) Pause();
}

// A pause that begins while the game is already held still (the level-up burst before its
// panel opens) hands that hold back on resume instead of starting the game under it. Taken
// before the skill tree opens: it stops the clock itself.
void PauseMenu::NoteHold() {
    if (!GameIsPaused) heldBeforePause_ = platform::Time::timeScale() <= 0;
}

void PauseMenu::Pause() {
    NoteHold();
    Show(pauseMenuUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
    platform::Time::SetTimeScale(0);
    GameIsPaused = true;
}

void PauseMenu::ShowSkillTree() {
    NoteHold();
    Show(pauseMenuUI, false);
    Show(skillTreeUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
    platform::Time::SetTimeScale(0);
    GameIsPaused = true;
}

void PauseMenu::ShowOptions() { Show(optionsUI, true); }

void PauseMenu::CloseOptions() { Show(optionsUI, false); }

void PauseMenu::Resume() {
    Show(optionsUI, false);
    Show(pauseMenuUI, false);
    Show(skillTreeUI, false);
    Show(pauseButton, true);
    Show(skillTreeButton, true);
    platform::Time::SetTimeScale(heldBeforePause_ ? 0 : 1);
    heldBeforePause_ = false;
    GameIsPaused = false;
}

// The time scale stays as it is (0); the menu sets its own.
void PauseMenu::MainMenuLoad() {
    object().engine().LoadScene(kMainMenuScene);
}

}  // namespace hexfall
