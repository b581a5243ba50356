#include "game/PauseMenu.h"
#include "game/SceneId.h"

namespace hexfall {

namespace {
void Show(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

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
    object().engine().LoadScene(kMainMenuScene);
}

}  // namespace hexfall
