#include "progression/SkillTreeUI.h"

namespace hexfall {

using platform::Time;

void SkillTreeUI::OnActivate() { Time::SetTimeScale(0); }

// Straight back to full speed: closing the tree has no resume ramp.
void SkillTreeUI::OnDeactivate() { Time::SetTimeScale(1); }

void SkillTreeUI::ShowLightUI() {
    if (LightUI) LightUI->SetActive(true);
    if (DarkUI) DarkUI->SetActive(false);
}

void SkillTreeUI::ShowDarkUI() {
    if (DarkUI) DarkUI->SetActive(true);
    if (LightUI) LightUI->SetActive(false);
}

void SkillTreeUI::CloseSkillTree() {
    if (skillTreeButton) skillTreeButton->SetActive(true);
    object().SetActive(false);
}

}  // namespace hexfall
