// The FIFO pool: order, and never holding an object twice.
#include <gtest/gtest.h>
#include <set>
#include "CoreTestSupport.h"
#include "platform/core/ObjectPool.h"

using namespace platform;

namespace {

// Returns itself to the pool when deactivated, as pooled objects in the game do.
class SelfReturning : public Behaviour {
public:
    ObjectPool* pool = nullptr;
    // Runs while the pool itself may be deactivating the object, so Return is entered a second
    // time for the same object. The pool pointer must be set before the first deactivation.
    void OnDeactivate() override { pool->Return(&object()); }
};

struct PoolFixture : ::testing::Test {
    Engine e;
    ObjectPool pool;
    std::vector<SceneObject*> made;
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            made.push_back(e.CreateObject("o" + std::to_string(i)));
            // Adding an object also deactivates it, as the first test checks.
            pool.Add(made.back());
        }
    }
};

TEST_F(PoolFixture, TakesInFifoOrderAndActivates) {
    EXPECT_FALSE(made[0]->activeSelf());
    SceneObject* first = pool.Take();
    EXPECT_EQ(first, made[0]);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(pool.Return(first));
    EXPECT_FALSE(first->activeSelf());
    // The returned object went to the back of the queue, so 1 and 2 come out before 0.
    EXPECT_EQ(pool.Take(), made[1]);
    EXPECT_EQ(pool.Take(), made[2]);
    EXPECT_EQ(pool.Take(), made[0]);
    EXPECT_EQ(pool.Take(), nullptr);
}

TEST_F(PoolFixture, ReturnOfAnInactiveObjectDoesNothing) {
    SceneObject* o = pool.Take();
    EXPECT_TRUE(pool.Return(o));
    EXPECT_FALSE(pool.Return(o));
    EXPECT_FALSE(pool.ReturnDeactivateFirst(o));
    o = pool.Take();
    o->SetActive(false);  // deactivated elsewhere: it is not taken back
    EXPECT_FALSE(pool.Return(o));
    // Three were added and one is out: the object deactivated elsewhere was refused and did not go
    // back in.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_FALSE(pool.Return(nullptr));
}

TEST_F(PoolFixture, ReturnFromOwnDeactivationIsNotDoubled) {
    for (auto* o : made) {
        o->SetActive(true);
        o->AddComponent<SelfReturning>()->pool = &pool;
        o->SetActive(false);
    }
    // Drops whatever the preparation above put into the pool, so the size below counts only the
    // two returns that follow.
    pool.Clear();
    for (auto* o : made) o->SetActive(true);
    EXPECT_TRUE(pool.Return(made[0]));
    EXPECT_TRUE(pool.ReturnDeactivateFirst(made[1]));
    // Each return triggers a nested one through OnDeactivate, so four attempts may leave only two
    // entries.
    EXPECT_EQ(pool.size(), 2u);
    std::set<SceneObject*> unique(pool.items().begin(), pool.items().end());
    EXPECT_EQ(unique.size(), 2u);
}

}  // namespace
