/*
 * Checks the pool of floating damage numbers: labels wait in a queue, go on screen from its front
 * and come back to its end after about half a second of scaled time. Show takes a label on each
 * call, while ShowHit first adds hits up per enemy and obeys a display setting shared by the whole
 * process. The fixture has filled the pool before a test body runs, and time moves only inside
 * Run, so calls made back to back land in the same instant.
 */
#include <string>
#include <vector>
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
    // 0.45 s is 27 frames and the next 0.1 s is 6 more, so the label must still show after frame
    // 27 and be gone by frame 33.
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
    // Show does not merge, so forty calls for one enemy empty the queue and the next call has to
    // make a label.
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
    // Show takes the front of the queue, so this is the label the next call will use; it has to be
    // read before that call removes it.
    auto* label = fct->idleLabels.front();
    fct->Show(enemy, 3, std::nullopt);
    EXPECT_EQ(label->GetComponent<platform::TextLabel>()->color, (platform::Color{0, 1, 1, 1}));
}

TEST_F(FloatingTextTest, NumbersStayDuringTheLevelUpPause) {
    auto* enemy = engine.CreateObject("Target");
    fct->Show(enemy, 5, fireball.numberColor);
    engine.holds().Take("frozen");
    // Run counts frames, not game time, so 120 frames pass under the hold, several times a label's
    // life, without ageing it.
    Run(2);
    EXPECT_EQ(ActiveLabels(), 1u);
    engine.holds().Release("frozen");
    Run(0.6f);
    EXPECT_EQ(ActiveLabels(), 0u);
}

// The texts of the labels on screen, in pool order.
std::vector<std::string> Shown(FloatingNumberPool* pool) {
    std::vector<std::string> texts;
    for (auto* l : pool->object().children())
        if (l->activeSelf()) texts.push_back(l->GetComponent<platform::TextLabel>()->text);
    return texts;
}

// Hits landing together add up on one label per enemy; a hit after the merge window, or on a
// label that has gone back to the pool, starts a new one.
TEST_F(FloatingTextTest, HitsOnOneEnemyMergeWithinTheWindowAndPerEnemy) {
    auto* a = engine.CreateObject("A");
    auto* b = engine.CreateObject("B");
    for (int i = 0; i < 5; ++i) fct->ShowHit(a, 3, fireball.numberColor);
    fct->ShowHit(b, 7, fireball.numberColor);
    fct->ShowHit(b, 1, fireball.numberColor);
    EXPECT_EQ(Shown(fct), (std::vector<std::string>{"15", "8"}));
    // Long enough to close the window yet short of a label's life, since 15 and 8 must still be on
    // screen; a mergeSeconds close to half a second would break the next check.
    Run(fct->mergeSeconds + 0.05f);
    fct->ShowHit(a, 4, fireball.numberColor);
    EXPECT_EQ(Shown(fct), (std::vector<std::string>{"15", "8", "4"})) << "past the window: a fresh label";
    Run(0.6f);
    EXPECT_EQ(ActiveLabels(), 0u);
    fct->ShowHit(a, 2, fireball.numberColor);
    fct->ShowHit(a, 2, fireball.numberColor);
    EXPECT_EQ(Shown(fct), (std::vector<std::string>{"4"})) << "a returned label never takes hits";
}

TEST_F(FloatingTextTest, TheSettingHidesAllOrAllButBigHits) {
    fct->mergeSeconds = 0;
    const struct {
        DamageNumberMode mode;
        std::vector<float> hits;
        std::vector<std::string> shown;
    } cases[] = {
        {DamageNumberMode::All, {10, 10, 30}, {"10", "10", "30"}},
        {DamageNumberMode::Off, {10, 10, 30}, {}},
        // Big is measured against the hits before it: twice the running average or more.
        {DamageNumberMode::BigHits, {10, 10, 12, 30, 10}, {"30"}},
    };
    for (const auto& c : cases) {
        Run(1);  // the last case's labels are back
        FloatingNumberPool::mode = c.mode;
        // In the BigHits list 12 falls short of twice 10 and stays hidden, while 30 exceeds even
        // twice 12, the largest hit before it.
        for (float h : c.hits) fct->ShowHit(engine.CreateObject("Target"), h, fireball.numberColor);
        EXPECT_EQ(Shown(fct), c.shown) << int(c.mode);
    }
    // The mode is static and outlives the fixture; left at BigHits, it would hide numbers in later
    // tests of the same process.
    FloatingNumberPool::mode = DamageNumberMode::All;
}

}  // namespace hexfall::test
