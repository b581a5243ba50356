#include "EnemyWorld.h"

namespace hexfall::test {

class InRangeTest : public EnemyWorld {
protected:
    EnemiesInRange* range = nullptr;
    void SetUp() override {
        EnemyWorld::SetUp();
        auto* o = engine.CreateObject("Range", hero);
        o->AddComponent<platform::CircleCollider2D>()->isTrigger = true;
        range = o->AddComponent<EnemiesInRange>();
    }
    platform::Collider2D& ColliderOf(Enemy* e) { return *e->object().GetComponent<platform::Collider2D>(); }
    const std::vector<platform::SceneObject*>& list() { return EnemiesInRange::List(); }
};

TEST_F(InRangeTest, NearestWinsAndTiesGoToTheEarlierEntry) {
    // With an empty list there is no target, and callers get null.
    EXPECT_EQ(EnemiesInRange::FindBestTarget(), nullptr);
    auto* far = Spawn({6, 0});
    auto* tieA = Spawn({0, 3});
    auto* tieB = Spawn({-3, 0});
    // Entered as 6, 3 and 3 units away. tieB was spawned after tieA but enters the list before it,
    // so its win shows that entry order decides a tie.
    for (auto* e : {far, tieB, tieA}) range->OnContactBegin(ColliderOf(e));
    EXPECT_EQ(EnemiesInRange::FindBestTarget(), &tieB->object());
    // Distance is from the hero, wherever it is; the list itself keeps entry order.
    hero->SetPosition({5, 0, 0});
    // From {5, 0} the former farthest is 1 away, tieA about 5.8 and tieB 8.
    EXPECT_EQ(EnemiesInRange::FindBestTarget(), &far->object());
    EXPECT_EQ(list().front(), &far->object());
}

TEST_F(InRangeTest, OnlyEnemyTagsAreListed) {
    // The rock has a collider like an enemy but was given no enemy tag, so its contact must be
    // ignored.
    auto* other = engine.CreateObject("Rock");
    auto* col = other->AddComponent<platform::CircleCollider2D>();
    range->OnContactBegin(*col);
    EXPECT_TRUE(list().empty());
}

TEST_F(InRangeTest, DuplicateEntriesNeedOneRemovalEach) {
    auto* a = Spawn({3, 0});
    auto* b = Spawn({4, 0});
    range->OnContactBegin(ColliderOf(a));
    range->OnContactBegin(ColliderOf(b));
    range->OnContactBegin(ColliderOf(a));
    range->OnContactEnd(ColliderOf(a));  // the first occurrence goes
    ASSERT_EQ(list().size(), 2u);
    // The list was a, b, a. Removing the first a leaves b, a, so b moves to the front.
    EXPECT_EQ(list()[0], &b->object());
    EXPECT_EQ(list()[1], &a->object());
    range->OnContactEnd(ColliderOf(a));
    range->OnContactEnd(ColliderOf(a));  // not there: nothing happens
    EXPECT_EQ(list().size(), 1u);
}

TEST_F(InRangeTest, RemovalsBeforeTheNextReadTakeTheEntriesTheyFound) {
    auto* a = Spawn({3, 0});
    auto* b = Spawn({4, 0});
    range->OnContactBegin(ColliderOf(a));
    range->OnContactBegin(ColliderOf(b));
    // No read in between: a's old entry goes, its new one (after b) stays.
    range->OnContactEnd(ColliderOf(a));
    range->OnContactBegin(ColliderOf(a));
    // b was never listed twice: its second removal finds nothing, even once re-listed.
    range->OnContactEnd(ColliderOf(b));
    range->OnContactEnd(ColliderOf(b));
    range->OnContactBegin(ColliderOf(b));
    ASSERT_EQ(list().size(), 2u);
    EXPECT_EQ(list()[0], &a->object());
    EXPECT_EQ(list()[1], &b->object());
    range->OnContactEnd(ColliderOf(a));
    range->OnContactEnd(ColliderOf(b));
    EXPECT_TRUE(EnemiesInRange::Empty());
    EXPECT_TRUE(list().empty());
}

TEST_F(InRangeTest, DeathRemovesAnEnemyListedTwice) {
    auto* a = Spawn({3, 0});
    auto* b = Spawn({4, 0});
    range->OnContactBegin(ColliderOf(a));
    range->OnContactBegin(ColliderOf(b));
    range->OnContactBegin(ColliderOf(a));
    // The killing hit takes out one occurrence, the deactivation the other.
    a->TakeHit(Of(fireball, 1000));
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0], &b->object());
    EXPECT_EQ(EnemiesInRange::FindBestTarget(), &b->object());
    // Leaving without dying (a scene unload, say) also clears it.
    b->object().SetActive(false);
    EXPECT_TRUE(list().empty());
}

}  // namespace hexfall::test
