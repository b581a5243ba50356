#include "EnemyWorld.h"

namespace hexfall::test {

using FloatingTextTest = EnemyWorld;

TEST_F(FloatingTextTest, FortyLabelsUpFrontAtTheOriginInactive) {
    ASSERT_EQ(fct->idleLabels.size(), 40u);
    EXPECT_EQ(fct->object().childCount(), 40);
    for (auto* l : fct->idleLabels) {
        EXPECT_FALSE(l->activeSelf());
        EXPECT_EQ(l->parent(), &fct->object());
    }
}

TEST_F(FloatingTextTest, ShowsTheNumberAtTheEnemyInTheSpellColourThenReturns) {
    auto* enemy = engine.CreateObject("Target");
    enemy->SetPosition({3, 4, 0});
    auto* label = fct->idleLabels.front();
    fct->Show(enemy, 12, fireball.numberColor);
    auto* text = label->GetComponent<platform::TextLabel>();
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(text->text, "12");
    EXPECT_EQ(text->color, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(label->position(), (platform::Vec3{3, 4.6f, 0}));  // plus the authored offset
    Run(0.45f);
    EXPECT_TRUE(label->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(fct->idleLabels.size(), 40u);
    EXPECT_EQ(fct->idleLabels.back(), label);  // reused after every label already waiting
    EXPECT_NE(fct->idleLabels.front(), label);
}

TEST_F(FloatingTextTest, ExhaustedPoolGrowsByOneAndKeepsIt) {
    auto* enemy = engine.CreateObject("Target");
    enemy->SetPosition({-2, 1, 0});
    for (int i = 0; i < 40; ++i) fct->Show(enemy, float(i), fireball.numberColor);
    EXPECT_TRUE(fct->idleLabels.empty());
    fct->Show(enemy, 41, fireball.numberColor);
    EXPECT_EQ(fct->object().childCount(), 41);
    EXPECT_EQ(ActiveLabels(), 41u);
    auto* newest = fct->object().children().back();
    EXPECT_EQ(newest->GetComponent<platform::TextLabel>()->text, "41");
    EXPECT_EQ(newest->position(), (platform::Vec3{-2, 1.6f, 0}));
    Run(0.6f);
    EXPECT_EQ(fct->idleLabels.size(), 41u);
    EXPECT_EQ(ActiveLabels(), 0u);
}

TEST_F(FloatingTextTest, NoColourKeepsTheLabelsLastColour) {
    auto* enemy = engine.CreateObject("Target");
    // Cycle through all 40 so the next use reuses the first label.
    for (int i = 0; i < 40; ++i) fct->Show(enemy, 1, blizzard.numberColor);
    Run(0.6f);
    auto* label = fct->idleLabels.front();
    fct->Show(enemy, 3, std::nullopt);
    EXPECT_EQ(label->GetComponent<platform::TextLabel>()->color, (platform::Color{0, 1, 1, 1}));
}

TEST_F(FloatingTextTest, NumbersStayDuringTheLevelUpPause) {
    auto* enemy = engine.CreateObject("Target");
    fct->Show(enemy, 5, fireball.numberColor);
    engine.SetTimeScale(0);
    Run(2);
    EXPECT_EQ(ActiveLabels(), 1u);
    engine.SetTimeScale(1);
    Run(0.6f);
    EXPECT_EQ(ActiveLabels(), 0u);
}

}  // namespace hexfall::test
