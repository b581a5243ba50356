#include "progression/SkillTreeUI.h"

namespace hexfall {

using platform::Time;

void SkillTreeUI::OnActivate() { Time::SetTimeScale(0); }

// Straight back to full speed: closing the tree has no resume ramp.
void SkillTreeUI::OnDeactivate() { Time::SetTimeScale(1); }

void SkillTreeUI::ShowLightUI() {
    if (_LightUI) _LightUI->SetActive(true);
    if (_DarkUI) _DarkUI->SetActive(false);
}

void SkillTreeUI::ShowDarkUI() {
    if (_DarkUI) _DarkUI->SetActive(true);
    if (_LightUI) _LightUI->SetActive(false);
}

void SkillTreeUI::CloseSkillTree() {
    if (_skillTreeButton) _skillTreeButton->SetActive(true);
    object().SetActive(false);
}

}  // namespace hexfall
