#include "game/PauseMenu.h"
#include "game/RunHolds.h"
#include "game/SceneId.h"
#include "platform/input/Input.h"

namespace hexfall {

namespace {
void Show(platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
bool Up(const platform::SceneObject* o) { return o && o->activeSelf(); }
}  // namespace

// A run left from the pause panel would otherwise start the next one marked as paused.
void PauseMenu::OnCreate() { GameIsPaused = false; }

// Escape and Back do what the visible buttons would, the panel on top first: close the
// options or the leave question, close the skill tree, resume from the pause panel, pause a
// running game. While something else holds the game (level-up, revive, game over) the key
// does nothing.
void PauseMenu::OnFrame() {
    if (!platform::Time::intents().Pressed(platform::Intents::kPauseKey)) return;
    if (Up(optionsUI)) {
        CloseOptions();
        return;
    }
    if (Up(leaveQuestionUI)) {
        CancelLeave();
        return;
    }
    if (Up(skillTreeUI)) {
        CloseSkillTree();
        return;
    }
    if (Up(pauseMenuUI)) {
        Resume();
        return;
    }
    if (pauseButton && pauseButton->activeInHierarchy() && !platform::Time::holds().AnyHeld()) Pause();
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused && !GameIsPaused && !platform::Time::holds().AnyHeld()) Pause();
}

void PauseMenu::Pause() {
    Show(pauseMenuUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
    platform::Time::holds().Take(holds::kPause);
    GameIsPaused = true;
}

// Opened from the pause panel, the pause stays held under the tree.
void PauseMenu::ShowSkillTree() {
    treeOverPause_ = Up(pauseMenuUI);
    platform::Time::holds().Take(holds::kSkillTree);
    Show(pauseMenuUI, false);
    Show(skillTreeUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
    GameIsPaused = true;
}

void PauseMenu::CloseSkillTree() {
    if (!treeOverPause_) {
        Resume();
        return;
    }
    treeOverPause_ = false;
    Show(skillTreeUI, false);
    platform::Time::holds().Release(holds::kSkillTree);
    Show(pauseMenuUI, true);
    Show(pauseButton, false);
    Show(skillTreeButton, false);
}

void PauseMenu::ShowOptions() { Show(optionsUI, true); }

void PauseMenu::CloseOptions() { Show(optionsUI, false); }

void PauseMenu::Resume() {
    Show(optionsUI, false);
    Show(leaveQuestionUI, false);
    Show(pauseMenuUI, false);
    Show(skillTreeUI, false);
    Show(pauseButton, true);
    Show(skillTreeButton, true);
    treeOverPause_ = false;
    platform::Time::holds().Release(holds::kSkillTree);
    platform::Time::holds().Release(holds::kPause);
    GameIsPaused = false;
}

void PauseMenu::AskToLeave() { Show(leaveQuestionUI, true); }

void PauseMenu::CancelLeave() { Show(leaveQuestionUI, false); }

// The run's holds go with its scene; the menu runs free.
void PauseMenu::MainMenuLoad() {
    Show(leaveQuestionUI, false);
    object().engine().LoadScene(kMainMenuScene);
}

}  // namespace hexfall
