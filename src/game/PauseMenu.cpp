#include "game/PauseMenu.h"
#include "platform/input/Input.h"

namespace hexfall {

namespace {
void Show(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Only a game that is running: a level-up, the skill tree or the end of the run hold the game
// still already and have their own panels.
void PauseMenu::OnFrame() {
    if (!platform::Input::PausePressedThisFrame()) return;
    if (!GameIsPaused && platform::Time::timeScale() > 0) Pause();
    else if (GameIsPaused && pauseMenuUI && pauseMenuUI->activeSelf() && !(skillTreeUI && skillTreeUI->activeSelf()))
        Resume();
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused && !GameIsPaused && platform::Time::timeScale() > 0) Pause();
}

void PauseMenu::Pause() {
    Show(pauseMenuUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
    platform::Time::SetTimeScale(0);
    GameIsPaused = true;
}

void PauseMenu::ShowSkillTree() {
    Show(pauseMenuUI, false);
    Show(skillTreeUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
    platform::Time::SetTimeScale(0);
    GameIsPaused = true;
}

void PauseMenu::Resume() {
    Show(pauseMenuUI, false);
    Show(skillTreeUI, false);
    Show(pauseButton, true);
    Show(skillTreeButton, true);
    platform::Time::SetTimeScale(1);
    GameIsPaused = false;
}

// The time scale stays as it is (0); the menu sets its own.
void PauseMenu::MainMenuLoad() {
    auto& engine = object().engine();
    engine.LoadScene(engine.activeSceneIndex() - 1);
}

}  // namespace hexfall
