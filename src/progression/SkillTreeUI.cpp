#include "progression/SkillTreeUI.h"
#include "game/RunHolds.h"

namespace hexfall {

using platform::Time;

void SkillTreeUI::OnActivate() { Time::holds().Take(holds::kSkillTree); }

// No resume ramp: with nothing else holding the game, it runs at full speed at once.
void SkillTreeUI::OnDeactivate() { Time::holds().Release(holds::kSkillTree); }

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
