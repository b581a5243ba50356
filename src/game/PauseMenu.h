#pragma once
// The pause menu: the pause button stops the game and opens the panel; from it the player
// resumes, opens the skill tree or the options, or leaves for the main menu once asked.
#include "platform/core/Engine.h"

namespace hexfall {

class PauseMenu : public platform::Behaviour {
public:
    static inline bool GameIsPaused = false;

    platform::SceneObject* pauseMenuUI = nullptr;
    platform::SceneObject* skillTreeUI = nullptr;
    platform::SceneObject* pauseButton = nullptr;
    platform::SceneObject* resumeButton = nullptr;
    platform::SceneObject* mainMenuButton = nullptr;
    platform::SceneObject* skillTreeButton = nullptr;
    platform::SceneObject* optionsUI = nullptr;        // opened over the pause panel, closed back to it
    platform::SceneObject* leaveQuestionUI = nullptr;  // "Leave this run?", over the pause panel

    // A game left in the background is paused: the panel is up when the player comes back.
    void OnApplicationPause(bool paused) override;

    void Pause();
    void ShowSkillTree();
    // Back to the pause panel when the tree was opened from it, else back into the game.
    void CloseSkillTree();
    void Resume();
    // MAIN MENU asks first; LEAVE leaves, CANCEL goes back to the pause panel.
    void AskToLeave();
    void CancelLeave();
    void MainMenuLoad();
    void ShowOptions();
    void CloseOptions();

    void OnCreate() override;
    void OnFrame() override;  // Escape / Back

private:
    bool treeOverPause_ = false;  // the skill tree was opened from the pause panel
};

}  // namespace hexfall
