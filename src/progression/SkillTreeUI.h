#pragma once
// The two-page skill tree; the game stands still while it is open.
#include "platform/core/Engine.h"

namespace hexfall {

class SkillTreeUI : public platform::Behaviour {
public:
    platform::SceneObject* LightUI = nullptr;
    platform::SceneObject* DarkUI = nullptr;
    platform::SceneObject* skillTreeButton = nullptr;  // the game screen's button

    void ShowLightUI();
    void ShowDarkUI();
    void CloseSkillTree();

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace hexfall
