/*
 * Checks which enemies a chain lightning cast strikes, how its segments are laid out and when it
 * goes away. The fixture registers one template with five segment children, and each test takes
 * casts of it from the pool. Strikes and segments are complete when Take returns, so most checks
 * need no time step; time is run to see the segments follow an enemy and the cast end after its
 * 1-second duration.
 */
#include <gtest/gtest.h>
#include "../SpellWorld.h"
#include "spells/behaviours/ChainLightning.h"
#include "spells/behaviours/ChainLightningChild.h"

namespace hexfall::test {
namespace {

using platform::SceneObject;

class ChainTest : public SpellWorld {
protected:
    SpellRecord* r = nullptr;
    void SetUp() override {
        SpellWorld::SetUp();
        r = Record("ChainLightning", [](SpellRecord& a) { a.abilityDuration = 1; });
        // Five segments cover the longest chain, which strikes five enemies. The template must be
        // in place before StartManager, since nothing here fills a pool later.
        manager->baseAbilities = {Template<ChainLightning>("ChainLightning", r, 0, [this](SceneObject& root, ChainLightning&) {
            for (int i = 0; i < 5; ++i) engine.CreateObject("Segment", &root)->AddComponent<ChainLightningChild>();
        })};
        StartManager();
    }
    // Enemies at distances 2, 3, 4, ... from the hero, listed farthest first.
    std::vector<Enemy*> Line(int n) {
        std::vector<Enemy*> out(size_t(n), nullptr);
        // The index follows the distance while creation runs backwards, so a spell that took
        // enemies in creation order would strike the wrong ones. Odd indexes go to the left:
        // Line(3) gives x = 2, -3 and 4.
        for (int i = n - 1; i >= 0; --i) out[size_t(i)] = Still({i % 2 ? -(2.0f + float(i)) : 2.0f + float(i), 0.5f});
        return out;
    }
    size_t Struck(const std::vector<Enemy*>& es) {
        size_t n = 0;
        for (auto* e : es)
            if (e->enemyHealth < 100000) ++n;
        return n;
    }
};

TEST_F(ChainTest, BounceCountByLevelAndTargets) {
    struct Case {
        int enemies, level;
        // The expected count is the smaller of the enemies present and the level's limit, which is
        // 3, 4, 4, 5 and 5 for levels 1 to 5. With 3 enemies at level 2 the limit of 4 is not
        // reached, so 3 are hit.
        size_t hit;
    } cases[] = {{10, 1, 3}, {10, 2, 4}, {10, 3, 4}, {10, 4, 5}, {10, 5, 5}, {2, 5, 2}, {3, 2, 3}, {4, 5, 4}, {1, 1, 1}};
    for (const Case& c : cases) {
        auto es = Line(c.enemies);
        SetLevel(r, c.level);
        pooler->Take(r);
        EXPECT_EQ(Struck(es), c.hit) << c.enemies << " in range at level " << c.level;
        // The nearest ones, one roll each.
        for (size_t i = 0; i < c.hit; ++i) {
            EXPECT_LT(es[i]->enemyHealth, 100000) << i;
            EXPECT_GE(es[i]->enemyHealth, 100000 - 18) << i;
        }
        // This round's enemies are switched off so that the next cast finds its own line, and the
        // wait outlasts the cast's duration.
        for (auto* e : es) e->object().SetActive(false);
        Run(1.1f);
    }
}

TEST_F(ChainTest, SegmentsRunFromTheHeroAndThenFromEnemyToEnemyByDistance) {
    auto es = Line(4);
    SetLevel(r, 5);
    SceneObject* cast = pooler->Take(r);
    for (int i = 0; i < 4; ++i) {
        SceneObject* seg = cast->GetChild(i);
        ASSERT_TRUE(seg->activeSelf()) << i;
        auto* child = seg->GetComponent<ChainLightningChild>();
        EXPECT_EQ(child->target, &es[size_t(i)]->object());
        // Segment 0 starts at the hero and each later one at the enemy struck before it.
        platform::Vec2 from = i == 0 ? hero->position().xy() : es[size_t(i) - 1]->object().position().xy();
        EXPECT_NEAR((seg->position().xy() - from).Length(), 0, 1e-4f) << i;
        // The art spans 6 units at scale 1 and points at the target.
        platform::Vec2 to = es[size_t(i)]->object().position().xy();
        // Segment 1 runs from x = 2 to x = -3 at the same height, so it is 5 units long and its
        // scale is 5 / 6, about 0.83.
        EXPECT_NEAR(seg->localScale().x, (to - from).Length() / 6, 1e-3f);
        platform::Vec2 dir = (to - from).Normalized();
        EXPECT_NEAR(seg->right().x, dir.x, 1e-3f);
        EXPECT_NEAR(seg->right().y, dir.y, 1e-3f);
    }
    EXPECT_FALSE(cast->GetChild(4)->activeSelf());
    // The segments follow a moving enemy while shown, and hide when the cast returns.
    es[0]->object().SetPosition({0, 6, 0});
    Run(0.1f);
    // Segment 1 starts at the first enemy, so its start has to move along with that enemy.
    EXPECT_NEAR(cast->GetChild(1)->position().y, 6, 1e-3f);
    Run(1);
    EXPECT_FALSE(cast->activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(cast->GetChild(i)->activeSelf());
}

TEST_F(ChainTest, NoEnemyNoStrikeAndBackAfterItsDuration) {
    SceneObject* cast = pooler->Take(r);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(cast->GetChild(i)->activeSelf());
    Run(1.1f);
    EXPECT_FALSE(cast->activeSelf());
}

}  // namespace
}  // namespace hexfall::test
