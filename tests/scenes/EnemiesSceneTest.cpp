/*
 * Checks the enemies in two ways: as objects built into a bare engine, and as text given to the
 * parser. The fixture makes a hero and calls BuildEnemies, and its tests reach the results through
 * the hero's children, the context and the spawner and floating-number instances, first as built
 * and then after some steps. The parser tests need no engine: they read the game's own
 * enemies.toml, change one spot at a time and expect a ContentError that names the place. The
 * shipped file is thus the baseline for both halves, and retuning it can mean changing the texts
 * searched for here.
 */
#include <fstream>
#include <sstream>
#include "../enemies/EnemyWorld.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "scenes/HeroContent.h"
#include "scenes//EnemyContent.h"
#include "scenes/GameScene.h"
#include <algorithm>
#include <fmt/format.h>

namespace hexfall::test {
namespace {

// The engine is declared first because the physics world and the context are both constructed from
// it; members are destroyed in reverse order, so it also outlives them.
class EnemiesSceneTest : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    // The hero and its Player must be in the context before BuildEnemies runs: the range trigger
    // is expected as a child of the hero, and the spawner's playerRef is expected to be this
    // Player.
    void SetUp() override {
        ReserveRoutineSlots(engine, 1024);
        // Called on the class and not on an object, so it is done before each build to keep one
        // test's enemies out of the next.
        EnemiesInRange::Clear();
        ctx.hero = engine.CreateObject("Hero");
        ctx.hero->tag = "Player";
        ctx.player = ctx.hero->AddComponent<Player>();
        BuildEnemies(ctx);
    }
};

// No step is taken here, so this is the state BuildEnemies leaves behind before any frame has run.
TEST_F(EnemiesSceneTest, BuildsRangeTriggerFloatingTextAndSpawnerFromContent) {
    auto* range = ctx.hero->FindChild("MonstersInRange");
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->GetComponent<EnemiesInRange>(), nullptr);
    auto* rangeCol = range->GetComponent<platform::CircleCollider2D>();
    EXPECT_TRUE(rangeCol->isTrigger);
    EXPECT_FLOAT_EQ(rangeCol->radius, 9);

    ASSERT_NE(ctx.fctTemplate, nullptr);
    auto* fct = FloatingNumberPool::Instance();
    EXPECT_EQ(fct->idleLabels.size(), 40u);

    auto* spawner = TimedSpawner::Instance();
    EXPECT_EQ(spawner->playerRef, ctx.player);
    EXPECT_EQ(spawner->poolNumber, 600);
    // Strictly greater, or an enemy placed on the outer edge of the ring could be fetched back at
    // once. The shipped numbers are 14 for the ring and 14.5 for the recall.
    EXPECT_GT(spawner->recallDistance, spawner->maxDistance) << "enemies come back from beyond the ring";
    // Half of that view is 5 by 9, so a distance of 10 is past its sides, top and bottom; its
    // corners lie about 10.3 away, which the shipped 11 clears too.
    EXPECT_GT(spawner->minDistance, 10.0f);  // off a 10 x 18 portrait view's sides
    // The sizes are asserted, not just expected, because the loops below index into the lists and
    // must not run on a shorter one.
    ASSERT_EQ(spawner->enemyTemplateList.size(), 7u);
    ASSERT_EQ(spawner->bossTemplateList.size(), 3u);

    // Starting from 0 also requires the first tier to have health above zero. The comparison is
    // strict, so two tiers with equal health fail.
    float lastHealth = 0;
    for (size_t k = 0; k < 7; ++k) {
        auto* tpl = spawner->enemyTemplateList[k];
        auto* e = tpl->GetComponent<Enemy>();
        // List positions count from 0 and tiers from 1. The sprite name checked below uses the
        // same shift, so position 0 must show tier1_0.svg, the first of its two walk frames.
        EXPECT_EQ(e->tier, int(k + 1));
        EXPECT_FALSE(e->isBoss);
        EXPECT_EQ(e->numberTemplate, ctx.fctTemplate);
        EXPECT_GT(e->enemyMaxHealth, lastHealth);  // difficulty climbs with the tiers
        lastHealth = e->enemyMaxHealth;
        EXPECT_EQ(tpl->tag, "Enemy");
        EXPECT_EQ(tpl->layer, platform::LayerMask::NameToLayer("Enemy"));
        auto* rb = tpl->GetComponent<platform::Rigidbody2D>();
        EXPECT_EQ(rb->bodyType, platform::BodyType::Crowd);
        EXPECT_TRUE(rb->fixedRotation);
        EXPECT_FLOAT_EQ(rb->gravityScale, 0);
        EXPECT_FALSE(tpl->GetComponent<platform::CircleCollider2D>()->isTrigger);
        EXPECT_EQ(tpl->GetComponent<platform::Animator>(), nullptr) << "the enemy system walks it";
        EXPECT_EQ(e->walkFrames.size(), 2u);
        EXPECT_GT(e->walkCycle, 0);
        EXPECT_EQ(tpl->GetComponent<platform::SpriteRenderer>()->sprite, "sprites/enemies/tier" + std::to_string(k + 1) + "_0.svg");
    }
    const float firstTierSpeed = spawner->enemyTemplateList[0]->GetComponent<Enemy>()->enemyBaseSpeed;
    EXPECT_GT(firstTierSpeed, 0);
    for (auto* tpl : spawner->bossTemplateList) {
        auto* b = tpl->GetComponent<Enemy>();
        EXPECT_TRUE(b->isBoss);
        EXPECT_TRUE(tpl->activeSelf());
        // A boss's tier leads to its enemy template by subtracting one: Boss2 has tier 6 and is
        // compared with position 5. Finding the same tier there proves the lookup before the
        // health comparison relies on it.
        EXPECT_EQ(spawner->enemyTemplateList[size_t(b->tier - 1)]->GetComponent<Enemy>()->tier, b->tier);
        const float tierHealth = spawner->enemyTemplateList[size_t(b->tier - 1)]->GetComponent<Enemy>()->enemyMaxHealth;
        EXPECT_GT(b->enemyMaxHealth, 2 * tierHealth) << "a boss outlasts the enemies of the tier it joins";
        // The hero's speed is read from the hero's own content, so a change to either file can
        // break this balance.
        EXPECT_LT(b->enemyBaseSpeed, LoadHeroContent().playerMovSpeed) << "a running hero can outpace a boss";
    }
}

TEST_F(EnemiesSceneTest, FirstFrameFillsThePoolsAndAHitShowsAFloatingNumber) {
    // BuildEnemies hands these over in the context, to be switched on once the hero is there. No
    // scene does that here, so the test does it itself before the first step.
    for (auto* o : ctx.startAfterHero) o->SetActive(true);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    auto* spawner = TimedSpawner::Instance();
    // Only two steps, about 0.03 seconds, have passed, while the shipped spawn interval is 0.17.
    // The live enemy looked for below must therefore have come out without waiting a full
    // interval.
    ASSERT_EQ(spawner->tierPools.size(), 7u);
    platform::SceneObject* live = nullptr;
    // The spawner's first child holds the enemies. The loop keeps the last active one, and any
    // active one will do.
    for (auto* o : spawner->object().GetChild(0)->children())
        if (o->activeSelf()) live = o;
    ASSERT_NE(live, nullptr);
    float d = platform::Vec2::Distance(live->position().xy(), ctx.hero->position().xy());
    // The enemy may already have walked towards the hero: at tier 1's 3.5 units a second, one step
    // covers about 0.06, which the 0.1 allows for. The upper limit needs no such slack, as the
    // chase only shortens the distance.
    EXPECT_GE(d, spawner->minDistance - 0.1f);
    EXPECT_LE(d, spawner->maxDistance);

    Hit fire;
    // The half is there on purpose: rounding 7.5 would show 8, so the expected "7" proves that the
    // fraction is dropped.
    fire.amount = 7.5f;
    live->GetComponent<Enemy>()->TakeHit(fire);
    auto* fct = FloatingNumberPool::Instance();
    // One label of the 40 is now in use, so a single active child is expected in the search below.
    EXPECT_EQ(fct->idleLabels.size(), 39u);
    platform::SceneObject* shown = nullptr;
    for (auto* l : fct->object().children())
        if (l->activeSelf()) shown = l;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<platform::TextLabel>()->text, "7");
    // The clip floats it up and fades it over its life.
    float y0 = shown->position().y;
    // Twenty steps are a third of a second, inside the label's life of 0.5 seconds (destroy_time),
    // so it must have moved and begun to fade.
    for (int i = 0; i < 20; ++i) engine.Step(1.0f / 60);
    EXPECT_GT(shown->position().y, y0);
    EXPECT_LT(shown->GetComponent<platform::TextLabel>()->color.a, 1.0f);
    // With these the label has had 32 steps, about 0.53 seconds, which is past its life, so it
    // must be switched off again.
    for (int i = 0; i < 12; ++i) engine.Step(1.0f / 60);
    EXPECT_FALSE(shown->activeSelf());
}

// Reads the whole file as it is. A file that cannot be opened gives an empty string and no error
// here; it then shows up when Replace cannot find its text.
std::string AuthoredEnemies() {
    std::ifstream in(platform::ContentPath("enemies.toml"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Changes the first match only, which is why an edit of "base_speed = 3.5" is expected to be
// reported for enemy[0]. The text is taken by value, so the caller's good copy stays whole for the
// next case. If the search text is gone, the failure names it and the text comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(EnemyContent, BrokenEnemyFilesNameLineAndKey) {
    std::string good = AuthoredEnemies();
    // Without a baseline that parses, every refusal below would prove nothing, so the test stops
    // here if it fails.
    ASSERT_NO_THROW(EnemyContent::Parse(good, "enemies.toml"));
    struct Case { std::string text; std::string expect; };
    // Where a value may occur in several records, the search text includes the name line above it,
    // as for Tier3 and Boss2. The two "radios" cases differ: the first also takes radius away, yet
    // the unknown key is the fault reported; the second keeps radius, so a complete table is
    // refused for an extra key as well. A recall_distance of 12 fails because it is neither 0 nor
    // beyond the ring's 14.
    const Case cases[] = {
        {Replace(good, "pool_size = 600", "pool_size = 0"), "key 'spawner.pool_size': must be between 1 and 1000, found 0"},
        {Replace(good, "max_distance = 14.0", "max_distance = 5.0"), "key 'spawner.max_distance': must not be less than min_distance"},
        {Replace(good, "name = \"Tier3\"\ntier = 3", "name = \"Tier3\"\ntier = 4"), "key 'enemy[2].tier': must be 3"},
        {Replace(good, "name = \"Boss2\"\ntier = 6", "name = \"Boss2\"\ntier = 9"), "key 'boss[1].tier': must name an enemy pool"},
        {Replace(good, "attack_interval = 1.0", "attack_interval = 0"), "key 'enemy[0].attack_interval': must be greater than 0"},
        {Replace(good, "base_speed = 3.5", "base_speed = \"fast\""), "key 'enemy[0].base_speed': expected a number"},
        {Replace(good, "frames = [\"sprites/enemies/tier1_0.svg\", \"sprites/enemies/tier1_1.svg\"]", "frames = [\"x.svg\"]"), "key 'enemy[0].frames': needs exactly two walk frames"},
        {Replace(good, "[range]\nradius", "[range]\nradios"), "key 'range.radios': is not a field of the range"},
        {Replace(good, "[range]\nradius = ", "[range]\nradios = 1\nradius = "), "key 'range.radios': is not a field of the range"},
        {Replace(good, "per_tier = 0.25", "per_tier = -0.25"), "key 'growth.per_tier': must be between 0 and 100, found -0.25"},
        {Replace(good, "damage_per_second = 0.0011", "damage_per_second = nan"), "key 'growth.damage_per_second': must be a finite number"},
        {Replace(good, "speed_per_second = 0.0006", ""), "key 'growth.speed_per_second': is missing"},
        // Values that would hang the broad phase or trip a physics assertion.
        {Replace(good, "collider_radius = 0.35", "collider_radius = 1e300"), "key 'enemy[0].collider_radius': must be greater than 0 and at most 10, found 1e+300"},
        {Replace(good, "collider_radius = 0.35", "collider_radius = nan"), "key 'enemy[0].collider_radius': must be a finite number, found nan"},
        {Replace(good, "mass = 1.0", "mass = 1e300"), "key 'enemy[0].mass': must be greater than 0 and at most 10000"},
        {Replace(good, "base_speed = 3.5", "base_speed = inf"), "key 'enemy[0].base_speed': must be a finite number, found inf"},
        {Replace(good, "min_distance = 11.0", "min_distance = nan"), "key 'spawner.min_distance': must be a finite number"},
        {Replace(good, "max_distance = 14.0", "max_distance = 1e9"), "key 'spawner.max_distance': must be between 0 and 1000"},
        {Replace(good, "sprite_size = [0.9, 0.9]", "sprite_size = [0.9, nan]"), "key 'enemy[0].sprite_size': must hold finite numbers"},
        // Negative or absurd amounts, rates and times.
        {Replace(good, "damage = 0.8\n", "damage = -3\n"), "key 'enemy[0].damage': must be between 0 and 1000000, found -3"},
        {Replace(good, "damage = 0.8\n", "damage = nan\n"), "key 'enemy[0].damage': must be a finite number"},
        {Replace(good, "experience = 12", "experience = -1"), "key 'enemy[0].experience': must be between 0 and 1000000"},
        {Replace(good, "spawn_interval = 0.17", "spawn_interval = -0.17"), "key 'spawner.spawn_interval': must be greater than 0"},
        {Replace(good, "walk_cycle = 0.6", "walk_cycle = 0"), "key 'enemy[0].walk_cycle': must be greater than 0"},
        {Replace(good, "destroy_time = 0.5", "destroy_time = nan"), "key 'floating_number.destroy_time': must be a finite number"},
        {Replace(good, "pool_size = 600", "pool_size = 1000000000"), "key 'spawner.pool_size': must be between 1 and 1000"},
        {Replace(good, "recall_distance = 14.5", "recall_distance = 12.0"), "key 'spawner.recall_distance': must be 0 (off) or beyond max_distance"},
        {Replace(good, "recall_distance = 14.5", "recall_distance = nan"), "key 'spawner.recall_distance': must be a finite number"},
        // Names that must name something.
        {Replace(good, "sprites/enemies/tier1_1.svg", "sprites/enemies/tier1_9.svg"), "key 'enemy[0].frames': no file 'sprites/enemies/tier1_9.svg' under assets/"},
    };
    for (auto& c : cases) {
        try {
            EnemyContent::Parse(c.text, "enemies.toml");
            // Reached only when Parse returned normally, which means the broken text was accepted.
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
            // The message must begin with the name handed to Parse, here without the "content/"
            // folder.
            EXPECT_EQ(what.rfind("enemies.toml:", 0), 0u) << what;
        }
    }
    // Dropping the last tier leaves six.
    std::string six = good.substr(0, good.find("[[enemy]]\nname = \"Tier7\"")) + good.substr(good.find("[[boss]]"));
    // The text joined above leaves out everything from the Tier7 record up to the first boss, so
    // the bosses are still there. Only the type of the error is asked for, not its wording.
    EXPECT_THROW(EnemyContent::Parse(six, "enemies.toml"), platform::ContentError);
}

// An enemy hurts the hero only if its first touch of the melee trigger lies inside the attack
// reach, and a push must fade; records that break either are refused at their own line.
TEST(EnemyContent, RefusesBodiesThatCannotHurtTheHeroAndPushesThatNeverFade) {
    std::string good = AuthoredEnemies();
    // The lineOf text is looked up in the altered file to work out the expected line, so it has to
    // occur there, and its first occurrence must be the line meant.
    struct Case { std::string from, to, expect, lineOf; };
    // The expected figures show the first touch at the body's radius plus 0.9: 1.2 gives 2.10, 1.1
    // gives 2.00 and 0.05 gives 0.95. The shipped first boss, with 0.95, touches at 1.85 and so
    // within the reach of 2.0. In the last case the key is gone and has no line of its own, so the
    // line of the record's [[boss]] header is expected.
    const Case cases[] = {
        // The first boss as wide as it used to be: first touch at 2.1, outside the reach of 2.0.
        {"collider_radius = 0.95", "collider_radius = 1.2", "key 'boss[0].collider_radius': first touch at 2.10", "collider_radius = 1.2"},
        // Exactly at the reach is not inside it.
        {"collider_radius = 0.56", "collider_radius = 1.1", "key 'enemy[6].collider_radius': first touch at 2.00", "collider_radius = 1.1"},
        // So small that the chase stops before the body reaches the trigger.
        {"collider_radius = 0.35", "collider_radius = 0.05", "key 'enemy[0].collider_radius': first touch at 0.95", "collider_radius = 0.05"},
        {"mass = 1.0\nlinear_damping = 5.0", "mass = 1.0\nlinear_damping = 0", "key 'enemy[0].linear_damping': must be above 0", "linear_damping = 0"},
        // A missing key names its record.
        {"mass = 40.0\nlinear_damping = 5.0", "mass = 40.0", "key 'boss[0].linear_damping': is missing", "[[boss]]\nname = \"Boss1\""},
    };
    for (auto& c : cases) {
        std::string text = Replace(good, c.from, c.to);
        // Counts the line breaks before the match and adds one, as lines are numbered from 1.
        // Working it out from the text keeps the cases valid when records above are added or grow.
        auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(text.find(c.lineOf)), '\n');
        try {
            EnemyContent::Parse(text, "enemies.toml");
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
            EXPECT_EQ(what.rfind(fmt::format("enemies.toml:{}: ", line), 0), 0u) << what;
        }
    }
}

}  // namespace
}  // namespace hexfall::test
