#include <gtest/gtest.h>
#include "progression/SkillTreePage.h"
#include "progression/SkillTreeUI.h"
#include "spells/SpellManager.h"
#include "spells/SpellRecord.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

platform::SceneObject* Page(GameSceneRig& rig, const char* name) {
    auto* tree = rig.engine.FindObjectOfType<SkillTreeUI>(true);
    return tree ? tree->object().FindChild(name) : nullptr;
}

// Opened with real taps: the light page shows the twelve base spells with the level owned this
// run ("-" when not owned) and the uniques' progress; the dark page the two others; a spell
// raised while the tree was closed shows at the next opening.
TEST(SkillTreePages, SpellsLevelsAndUniqueProgressAsTheRunGoes) {
    GameSceneRig rig;
    // Opened before anything asked for the spell manager, as in a run's first seconds.
    rig.Tap(rig.Named("SkillTreeButton"));
    auto& m = *SpellManager::Instance();
    auto* light = Page(rig, "LightPage");
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(light->activeInHierarchy());
    auto* page = light->GetComponent<SkillTreePage>();
    ASSERT_EQ(page->spells.size(), 12u);
    ASSERT_EQ(page->uniques.size(), 2u);
    auto templateNamed = [&](const std::string& name) -> platform::SceneObject* {
        for (auto* t : m.allBase)
            if (t->name == name) return t;
        return nullptr;
    };
    for (const auto& c : page->spells) {
        const SpellRecord* r = SpellManager::RecordOf(templateNamed(c.spell));
        ASSERT_NE(r, nullptr) << c.spell;
        EXPECT_EQ(c.icon->sprite, r->aSprite) << r->abilityName;
        EXPECT_EQ(c.level->text, c.spell == "Fireball" ? "LV1" : "-") << r->abilityName;
    }
    EXPECT_EQ(page->uniques[0].progress->text, "0/3 AT LV5");
    EXPECT_EQ(page->uniques[0].name->text, SpellManager::RecordOf(m.uniqueAbilities[0])->abilityName);

    // The run goes on: two of the laser beam's three spells reach level 5.
    rig.Tap(rig.Named("SkillTreeClose"));
    for (auto* t : {templateNamed("FireOrbit"), templateNamed("Meteor")}) {
        m.unlockedAbilities.push_back(t);
        m.abilityLevelData[SpellManager::RecordOf(t)] = 5;
    }
    rig.Tap(rig.Named("SkillTreeButton"));
    EXPECT_EQ(page->uniques[0].progress->text, "2/3 AT LV5");
    EXPECT_EQ(page->uniques[1].progress->text, "0/3 AT LV5");
    EXPECT_EQ(page->uniques[0].needs[1].level->text, "LV5");

    rig.Tap(rig.Named("DarkTab"));
    auto* dark = Page(rig, "DarkPage");
    ASSERT_TRUE(dark->activeInHierarchy());
    EXPECT_FALSE(light->activeSelf());
    auto* darkPage = dark->GetComponent<SkillTreePage>();
    ASSERT_EQ(darkPage->uniques.size(), 2u);
    EXPECT_EQ(darkPage->uniques[0].name->text, SpellManager::RecordOf(m.uniqueAbilities[2])->abilityName);
    EXPECT_EQ(darkPage->uniques[1].name->text, SpellManager::RecordOf(m.uniqueAbilities[3])->abilityName);
    EXPECT_EQ(darkPage->uniques[0].needs[1].level->text, "LV1") << "the fireball is one of the dark hand's";
}

}  // namespace
}  // namespace hexfall::test

#include "progression/OwnedSpellSlot.h"
#include "progression/OwnedSpells.h"
#include "platform/ui/TextLabel.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessVideo.h"
#include <SDL2/SDL.h>

namespace hexfall::test {
namespace {

// The owned-spells panel's unique slots say what they are while empty: a lock in each and a line
// on what unlocks them; a unique that arrives takes its slot's lock away, the others keep theirs.
TEST(OwnedUniqueSlots, LockedSlotsShowALockAndWhatUnlocksThem) {
    GameSceneRig rig;
    rig.LevelUpNow();
    auto* owned = rig.engine.FindObjectOfType<OwnedSpells>(true);
    ASSERT_NE(owned, nullptr);
    ASSERT_TRUE(owned->object().activeInHierarchy());
    auto* hint = owned->object().FindChild("UniqueHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_NE(hint->GetComponent<platform::TextLabel>()->text.find("LV5"), std::string::npos);
    ASSERT_EQ(owned->emptyOwnedUniqueAbilitiesList.size(), 4u);
    for (auto* slot : owned->emptyOwnedUniqueAbilitiesList) {
        auto* s = slot->GetComponent<OwnedSpellSlot>();
        ASSERT_NE(s->lockIcon, nullptr);
        EXPECT_TRUE(s->lockIcon->activeInHierarchy()) << slot->name;
    }

    auto& m = *SpellManager::Instance();
    m.lockedUniquesList.push_back(m.uniqueAbilities[2]);
    owned->Refresh();
    const bool locked[] = {false, true, true, true};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(owned->emptyOwnedUniqueAbilitiesList[i]->GetComponent<OwnedSpellSlot>()->lockIcon->activeSelf(), locked[i])
            << i;
}

// The level badges under the top row stay clear of the unique row and of the line beside it,
// and that line's wrapped text fits its own box (measured with the game's font).
TEST(OwnedUniqueSlots, BadgesClearTheUniqueRowAndItsLine) {
    GameSceneRig rig;
    rig.LevelUpNow();
    auto* owned = rig.engine.FindObjectOfType<OwnedSpells>(true);
    ASSERT_NE(owned, nullptr);
    std::vector<platform::SceneObject*> badges;
    for (auto* o : owned->emptyOwnedAbilitiesList) badges.push_back(o->GetComponent<OwnedSpellSlot>()->LevelBG);
    badges.push_back(owned->firstSlot->GetComponent<OwnedSpellSlot>()->LevelBG);
    for (auto* b : badges) b->SetActive(true);  // every slot filled
    auto* hintObj = owned->object().FindChild("UniqueHint");
    ASSERT_NE(hintObj, nullptr);
    platform::Canvas::FindFor(owned->object())->Layout();
    auto* panel = owned->object().GetComponent<platform::UIRect>();
    auto* hint = hintObj->GetComponent<platform::UIRect>();
    std::vector<platform::UIRect*> below{hint};
    for (auto* u : owned->emptyOwnedUniqueAbilitiesList) below.push_back(u->GetComponent<platform::UIRect>());
    auto overlap = [](const platform::UIRect* a, const platform::UIRect* b) {
        return a->rectMin.x < b->rectMin.x + b->rectSize.x && b->rectMin.x < a->rectMin.x + a->rectSize.x &&
               a->rectMin.y < b->rectMin.y + b->rectSize.y && b->rectMin.y < a->rectMin.y + a->rectSize.y;
    };
    for (auto* b : badges)
        for (auto* r : below)
            EXPECT_FALSE(overlap(b->GetComponent<platform::UIRect>(), r)) << b->name << " on " << r->object().name;
    for (auto* r : below) {
        EXPECT_GE(r->rectMin.y, panel->rectMin.y) << r->object().name << " inside the panel";
        EXPECT_LE(r->rectMin.x + r->rectSize.x, panel->rectMin.x + panel->rectSize.x) << r->object().name;
    }

    auto* label = hintObj->GetComponent<platform::TextLabel>();
    std::string dataDir = platform::GameDataDir();
    testsupport::SoftwareTarget target;
    SDL_Renderer* renderer = target.renderer;
    ASSERT_NE(renderer, nullptr);
    {
        platform::TextCache cache(renderer);
        ASSERT_TRUE(cache.fontsAvailable());
        platform::TextStyle st;
        st.text = label->text;
        st.pixelSize = int(label->fontSize);
        st.bold = label->bold;
        st.wrapWidth = int(hint->rectSize.x);
        platform::TexRegion r = cache.Get(st);
        EXPECT_LE(float(r.height), hint->rectSize.y) << "wrapped into " << r.height << " units";
    }
    platform::SetGameDataDir(dataDir);
}

}  // namespace
}  // namespace hexfall::test
