// Flowers: sprouting pace and pool growth, attack loops and withdrawal, lost shots, seed flight.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "enemies/TimedSpawner.h"
#include "enemies/Flower.h"
#include "enemies/FlowerPool.h"
#include "enemies/FlowerProjectile.h"
#include "game/Player.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"

namespace hexfall {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Seconds from the start of the attack clip to its StopAnim event, and so the delay between
// raising the attack flag and the seed leaving.
constexpr float kAttackClip = 0.5f;

// Holds a hero, a spawner and a flower pool with its templates. The spawner and the pool are built
// inactive and switched on once their fields are set, so their first frame finds the finished
// settings. Tests hand contacts to the components themselves instead of moving colliders together.
struct FlowerWorld {
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    SceneObject* hero = nullptr;
    Player* player = nullptr;
    platform::CircleCollider2D* heroBody = nullptr;    // tag "Player"
    platform::CircleCollider2D* rangedHit = nullptr;   // tag "RangedCollider"
    FlowerPool* pool = nullptr;

    explicit FlowerWorld(float attackSpeed = 1.0f, float proSpeed = 4.0f, float proDuration = 2.0f) {
        // A fixed seed makes the random placement the same on each run.
        engine.random().Seed(7);
        // The hero stays inactive: only its position, its health and its colliders matter here.
        hero = engine.CreateObject("Hero");
        hero->SetActive(false);
        hero->tag = "Player";
        heroBody = hero->AddComponent<platform::CircleCollider2D>();
        player = hero->AddComponent<Player>();
        player->playerHealth = 100;
        Player::current = player;
        // A separate tag on a child of the hero: a flower reacts to the body collider, a seed to
        // this one.
        auto* ranged = engine.CreateObject("Ranged", hero);
        ranged->tag = "RangedCollider";
        rangedHit = ranged->AddComponent<platform::CircleCollider2D>();

        auto* spawnerObject = engine.CreateObject(TimedSpawner::kObjectName);
        spawnerObject->SetActive(false);
        auto* spawner = spawnerObject->AddComponent<TimedSpawner>();
        // Equal radii turn the spawn ring into a circle of exactly 10 units, so a test can check
        // the distance itself and not just a range.
        spawner->minDistance = spawner->maxDistance = 10;
        spawner->playerRef = player;
        spawnerObject->SetActive(true);

        auto* flowerTpl = engine.CreateTemplate("Flower", [attackSpeed](SceneObject& root) {
            root.tag = "Hazard";
            auto* flower = root.AddComponent<Flower>();
            flower->flowerAttackSpeed = attackSpeed;
            auto* anim = root.AddComponent<platform::Animator>();
            anim->AddClip({.name = "Idle", .length = 1, .loop = true});
            platform::AnimationClip attack{.name = "Attack", .length = kAttackClip, .loop = false};
            // The event sits at the very end of the clip. StopAnim lowers the flag and lets the
            // seed go, so without this event a flower would play its attack and fire nothing.
            attack.events.push_back({kAttackClip, "StopAnim", [flower] { flower->StopAnim(); }});
            // Going back to Idle lets the next raised flag start the clip again, since the
            // transition below leaves from Idle.
            attack.next = "Idle";
            anim->AddClip(attack);
            anim->AddTransition({"Idle", "Attack", Flower::kAttackFlag, true, false, false});
        });
        auto* seedTpl = engine.CreateTemplate("Seed", [proSpeed, proDuration](SceneObject& root) {
            auto* p = root.AddComponent<FlowerProjectile>();
            p->flowerProSpeed = proSpeed;
            p->flowerProDamage = 6;
            p->flowerProDuration = proDuration;
        }, /*active*/ false);
        auto* poolObject = engine.CreateObject(FlowerPool::kObjectName);
        poolObject->SetActive(false);
        // The order of these two lines matters: flowers() and seeds() fetch the holders by index,
        // 0 and 1.
        engine.CreateObject("Flowers", poolObject);
        engine.CreateObject("Seeds", poolObject);
        pool = poolObject->AddComponent<FlowerPool>();
        pool->flowerTemplate = flowerTpl;
        pool->flowerProjectileTemplate = seedTpl;
        poolObject->SetActive(true);
    }
    // Runs before the engine member is destroyed, so the static pointer does not outlive the
    // player it points to.
    ~FlowerWorld() { Player::current = nullptr; }

    SceneObject* flowers() { return pool->object().GetChild(0); }
    SceneObject* seeds() { return pool->object().GetChild(1); }
    static int Active(SceneObject* holder) {
        int n = 0;
        for (auto* c : holder->children()) n += c->activeSelf();
        return n;
    }
    void Run(float seconds, float dt = 1.0f / 50) {
        // The slack absorbs rounding in the summed steps; without it, fifty steps of 0.02 s that
        // add up to a hair under 1 s would cost an extra frame.
        double end = engine.time() + seconds;
        while (engine.time() < end - 1e-6) engine.Step(dt);
    }
    double t() const { return engine.time(); }
};

// Ten pooled flowers appear at 1, 11 and so on to 91 s. The turn at 101 s finds the pool empty and
// only makes a flower, which appears at 111 s. From then on making and showing alternate: made at
// 121 and 141, shown at 131 and 151, thirteen in all.
TEST(FlowerPool, AvoidedFlowersSproutEveryTenSecondsAndThePoolGrowsByOneWhenEmpty) {
    FlowerWorld w;
    EXPECT_EQ(w.flowers()->childCount(), 10);
    EXPECT_EQ(w.seeds()->childCount(), 10);
    EXPECT_EQ(FlowerWorld::Active(w.flowers()), 0);

    std::vector<double> shown, made;
    int lastActive = 0, lastCount = 10;
    std::vector<float> ringDistances;
    while (w.t() < 155) {
        w.engine.Step(1.0f / 50);
        int active = FlowerWorld::Active(w.flowers());
        int count = w.flowers()->childCount();
        // Any change counts, not just a rise, so a flower that withdrew by itself would add an
        // entry and fail the size check below.
        if (active != lastActive) shown.push_back(w.t());
        if (count != lastCount) made.push_back(w.t());
        // Each sprouting records the distance of all active flowers again, so one that had drifted
        // since it appeared would be caught too. The hero stays at the origin, so the length of
        // the position is the distance to it.
        if (active > lastActive)
            for (auto* f : w.flowers()->children())
                if (f->activeSelf()) ringDistances.push_back(f->position().xy().Length());
        lastActive = active;
        lastCount = count;
    }
    std::vector<double> wantShown{1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 111, 131, 151};
    std::vector<double> wantMade{101, 121, 141};
    ASSERT_EQ(shown.size(), wantShown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], wantShown[i], 0.05) << i;
    ASSERT_EQ(made.size(), wantMade.size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(made[i], wantMade[i], 0.05) << i;
    EXPECT_EQ(lastActive, 13);
    for (float d : ringDistances) EXPECT_NEAR(d, 10.0f, 1e-3f);
}

TEST(Flower, EachEntryStartsALoopAndTheFirstExitWithdrawsItThreeSecondsLater) {
    FlowerWorld w;
    // The first flower sprouts at 1 s; the extra hundredth makes sure that frame has run.
    w.Run(1.01f);
    SceneObject* flowerObject = nullptr;
    for (auto* f : w.flowers()->children())
        if (f->activeSelf()) flowerObject = f;
    ASSERT_NE(flowerObject, nullptr);
    auto* flower = flowerObject->GetComponent<Flower>();
    // Other routines may be running already, so the loops are counted from this base.
    size_t base = w.engine.liveRoutineCount();

    flower->OnContactBegin(*w.heroBody);
    EXPECT_EQ(w.engine.liveRoutineCount(), base + 1);
    w.Run(0.5f);
    // Taking the first entry as 0, the hero leaves at 0.5, enters again at 1 and leaves again at
    // 1.5. The withdrawal is expected at 3.5, three seconds after the first exit, and the second
    // exit's call falls due at 4.5.
    double firstExit = w.t();
    flower->OnContactEnd(*w.heroBody);
    w.Run(0.5f);
    flower->OnContactBegin(*w.heroBody);
    EXPECT_EQ(w.engine.liveRoutineCount(), base + 2);
    // Another collider with a different tag starts nothing.
    flower->OnContactBegin(*w.rangedHit);
    EXPECT_EQ(w.engine.liveRoutineCount(), base + 2);
    w.Run(0.5f);
    flower->OnContactEnd(*w.heroBody);

    while (flowerObject->activeSelf() && w.t() < 10) w.engine.Step(1.0f / 50);
    EXPECT_NEAR(w.t(), firstExit + 3.0, 0.05) << "re-entering does not cancel the first withdrawal";
    // Withdrawing ends both attack loops, not just the one whose exit led to it.
    EXPECT_EQ(w.engine.liveRoutineCount(), base);
    EXPECT_EQ(w.pool->flowerList.items().back(), flowerObject);
    // Pooling the flower twice would raise this size. The next sprouting is not due until 11 s, so
    // nothing else changes the list during the wait.
    size_t pooled = w.pool->flowerList.size();
    w.Run(1.5f);  // the second exit's call finds it already pooled
    EXPECT_EQ(w.pool->flowerList.size(), pooled);
    EXPECT_FALSE(flowerObject->activeSelf());
}

TEST(Flower, AttackClipFiresASeedAtItsEndAndAShotIsLostWhileAllSeedsFly) {
    // A lifetime of 60 s keeps each seed in the air for the whole test, so none comes back to
    // refill the pool.
    FlowerWorld w(/*attackSpeed*/ 1.0f, /*proSpeed*/ 1.0f, /*proDuration*/ 60.0f);
    w.Run(1.01f);
    SceneObject* flowerObject = nullptr;
    for (auto* f : w.flowers()->children())
        if (f->activeSelf()) flowerObject = f;
    ASSERT_NE(flowerObject, nullptr);
    auto* flower = flowerObject->GetComponent<Flower>();
    auto* anim = flowerObject->GetComponent<platform::Animator>();

    double entered = w.t();
    flower->OnContactBegin(*w.heroBody);
    EXPECT_TRUE(anim->GetBool(Flower::kAttackFlag));
    while (FlowerWorld::Active(w.seeds()) == 0 && w.t() < entered + 2) w.engine.Step(1.0f / 50);
    EXPECT_NEAR(w.t(), entered + kAttackClip, 0.05);
    EXPECT_FALSE(anim->GetBool(Flower::kAttackFlag));
    SceneObject* first = nullptr;
    for (auto* s : w.seeds()->children())
        if (s->activeSelf()) first = s;
    // At 1 unit per second a seed covers 0.02 units in a frame, so one just fired must still be
    // next to its flower.
    EXPECT_LT(platform::Vec3::Distance(first->position(), flowerObject->position()), 0.1f);

    // The loop keeps attacking once a second; let the other nine leave, then one more attack.
    while (!w.pool->flowerProjectileList.empty() && w.t() < entered + 15) w.engine.Step(1.0f / 50);
    ASSERT_TRUE(w.pool->flowerProjectileList.empty());
    EXPECT_EQ(FlowerWorld::Active(w.seeds()), 10);
    // Long enough for one more attack of the loop, which has no seed to take.
    w.Run(1.0f);
    EXPECT_EQ(FlowerWorld::Active(w.seeds()), 10);
    EXPECT_EQ(w.seeds()->childCount(), 10) << "the seed pool never grows";
    // Calling the firing step directly shows the lost shot without waiting for the clip.
    flower->StopAnim();
    EXPECT_EQ(FlowerWorld::Active(w.seeds()), 10);
}

TEST(FlowerProjectile, FliesOnInItsLaunchDirectionAndVanishesAfterItsLifetime) {
    FlowerWorld w(1.0f, /*proSpeed*/ 4.0f, /*proDuration*/ 2.0f);
    w.Run(0.1f);
    w.hero->SetPosition({3, 4, 0});
    auto* seed = w.pool->flowerProjectileList.TakeInactive();
    // The place must be set before the seed is switched on, because activation works out the
    // direction from seed to hero. For a hero at (3, 4) that is (0.6, 0.8), about 53.13 degrees.
    seed->SetPosition({0, 0, 0});
    seed->SetActive(true);
    EXPECT_NEAR(seed->rotation(), std::atan2(0.8f, 0.6f) * 57.29578f, 1e-3f);

    double launched = w.t();
    w.hero->SetPosition({-20, 0, 0});  // the hero dodges; the seed does not follow
    w.Run(1.0f);
    Vec2 p = seed->position().xy();
    float travelled = p.Length();
    // The tolerance is a little over one frame of flight, 4 / 50 = 0.08 units.
    EXPECT_NEAR(travelled, 4.0f * float(w.t() - launched), 0.1f);
    EXPECT_NEAR(p.x / travelled, 0.6f, 1e-3f);
    EXPECT_NEAR(p.y / travelled, 0.8f, 1e-3f);

    while (seed->activeSelf() && w.t() < launched + 5) w.engine.Step(1.0f / 50);
    EXPECT_NEAR(w.t(), launched + 2.0, 0.05);
    EXPECT_EQ(w.pool->flowerProjectileList.items().back(), seed);
}

TEST(FlowerProjectile, HitOnTheRangedTriggerHurtsOnceAndTheOldLifetimeCutsTheNextFlight) {
    // From the first launch: hit at 0.5 s, launched again at 1.5 s, and brought down at 2 s by the
    // lifetime call of the first flight. The second flight lasts half a second instead of two.
    FlowerWorld w(1.0f, 4.0f, /*proDuration*/ 2.0f);
    w.Run(0.1f);
    w.hero->SetPosition({5, 0, 0});
    // One seed only, so the same one is launched again.
    auto* seed = w.pool->flowerProjectileList.TakeInactive();
    // Drops the other nine seeds from the queue, so the next TakeInactive can return only this
    // one.
    w.pool->flowerProjectileList.Clear();
    w.pool->flowerProjectileList.PushBack(seed);
    auto* behaviour = seed->GetComponent<FlowerProjectile>();

    auto launch = [&] {
        auto* s = w.pool->flowerProjectileList.TakeInactive();
        // A failed ASSERT returns from the lambda alone, not from the test, and it needs the
        // lambda to return void.
        ASSERT_EQ(s, seed);
        s->SetPosition({0, 0, 0});
        s->SetActive(true);
    };
    launch();
    double first = w.t();
    behaviour->OnContactBegin(*w.heroBody);  // the hero's main collider is not a hit
    EXPECT_FLOAT_EQ(w.player->playerHealth, 100);
    w.Run(0.5f);
    behaviour->OnContactBegin(*w.rangedHit);
    EXPECT_FLOAT_EQ(w.player->playerHealth, 94);
    EXPECT_FALSE(seed->activeSelf());
    EXPECT_EQ(w.pool->flowerProjectileList.size(), 1u);

    w.Run(1.0f);
    launch();  // the first flight's lifetime call is still pending
    while (seed->activeSelf() && w.t() < first + 5) w.engine.Step(1.0f / 50);
    EXPECT_NEAR(w.t(), first + 2.0, 0.05);
    // The seed has come back twice, by the hit and by the lifetime call, and is queued once.
    EXPECT_EQ(w.pool->flowerProjectileList.size(), 1u);
}

}  // namespace
}  // namespace hexfall
