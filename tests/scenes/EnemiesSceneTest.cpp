#include <fstream>
#include <sstream>
#include "../enemies/EnemyWorld.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "scenes/EnemyContent.h"
#include "scenes/GameScene.h"
#include <algorithm>
#include <fmt/format.h>

namespace hexfall::test {
namespace {

class EnemiesSceneTest : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    void SetUp() override {
        ReserveRoutineSlots(engine, 1024);
        MonstersInRange::MonsterListInRange.clear();
        ctx.hero = engine.CreateObject("Hero");
        ctx.hero->tag = "Player";
        ctx.player = ctx.hero->AddComponent<Player>();
        BuildEnemies(ctx);
    }
};

TEST_F(EnemiesSceneTest, BuildsRangeTriggerFloatingTextAndSpawnerFromContent) {
    auto* range = ctx.hero->FindChild("MonstersInRange");
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->GetComponent<MonstersInRange>(), nullptr);
    auto* rangeCol = range->GetComponent<platform::CircleCollider2D>();
    EXPECT_TRUE(rangeCol->isTrigger);
    EXPECT_FLOAT_EQ(rangeCol->radius, 9);

    ASSERT_NE(ctx.fctTemplate, nullptr);
    auto* fct = FCTPool::Instance();
    EXPECT_EQ(fct->fctPool.size(), 40u);

    auto* spawner = EnemySpawner::Instance();
    EXPECT_EQ(spawner->_playerRef, ctx.player);
    EXPECT_EQ(spawner->_poolNumber, 50);
    EXPECT_GT(spawner->_minDistance, 10.0f);  // off a 10 x 18 portrait view's sides
    ASSERT_EQ(spawner->enemyTemplateList.size(), 7u);
    ASSERT_EQ(spawner->bossTemplateList.size(), 3u);

    float lastHealth = 0;
    for (size_t k = 0; k < 7; ++k) {
        auto* tpl = spawner->enemyTemplateList[k];
        auto* e = tpl->GetComponent<Enemies>();
        EXPECT_EQ(e->tier, int(k + 1));
        EXPECT_FALSE(e->isBoss);
        EXPECT_EQ(e->FCTPre, ctx.fctTemplate);
        EXPECT_GT(e->_enemyMaxHealth, lastHealth);  // difficulty climbs with the tiers
        lastHealth = e->_enemyMaxHealth;
        EXPECT_EQ(tpl->tag, "Enemy");
        EXPECT_EQ(tpl->layer, platform::LayerMask::NameToLayer("Enemy"));
        auto* rb = tpl->GetComponent<platform::Rigidbody2D>();
        EXPECT_EQ(rb->bodyType, platform::BodyType::Crowd);
        EXPECT_TRUE(rb->fixedRotation);
        EXPECT_FLOAT_EQ(rb->gravityScale, 0);
        EXPECT_FALSE(tpl->GetComponent<platform::CircleCollider2D>()->isTrigger);
        auto* walk = tpl->GetComponent<platform::Animator>()->GetClip("Walk");
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->frames.size(), 2u);
        EXPECT_EQ(tpl->GetComponent<platform::SpriteRenderer>()->sprite, "sprites/enemies/tier" + std::to_string(k + 1) + "_0.svg");
    }
    const float firstTierSpeed = spawner->enemyTemplateList[0]->GetComponent<Enemies>()->enemyBaseSpeed;
    EXPECT_GT(firstTierSpeed, 0);
    for (auto* tpl : spawner->bossTemplateList) {
        auto* b = tpl->GetComponent<Enemies>();
        EXPECT_TRUE(b->isBoss);
        EXPECT_TRUE(tpl->activeSelf());
        EXPECT_EQ(spawner->enemyTemplateList[size_t(b->tier - 1)]->GetComponent<Enemies>()->tier, b->tier);
        EXPECT_GT(b->_enemyMaxHealth, 5 * lastHealth);
        EXPECT_LT(b->enemyBaseSpeed, firstTierSpeed) << "bosses are slow and tough";
    }
}

TEST_F(EnemiesSceneTest, FirstFrameFillsThePoolsAndAHitShowsAFloatingNumber) {
    for (auto* o : ctx.startAfterHero) o->SetActive(true);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    auto* spawner = EnemySpawner::Instance();
    ASSERT_EQ(spawner->EnemyDataBase.size(), 7u);
    platform::SceneObject* live = nullptr;
    for (auto* o : spawner->object().GetChild(0)->children())
        if (o->activeSelf()) live = o;
    ASSERT_NE(live, nullptr);
    float d = platform::Vec2::Distance(live->position().xy(), ctx.hero->position().xy());
    EXPECT_GE(d, spawner->_minDistance - 0.1f);
    EXPECT_LE(d, spawner->_maxDistance);

    Hit fire;
    fire.amount = 7.5f;
    live->GetComponent<Enemies>()->TakeHit(fire);
    auto* fct = FCTPool::Instance();
    EXPECT_EQ(fct->fctPool.size(), 39u);
    platform::SceneObject* shown = nullptr;
    for (auto* l : fct->object().children())
        if (l->activeSelf()) shown = l;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<platform::TextLabel>()->text, "7");
    // The clip floats it up and fades it over its life.
    float y0 = shown->position().y;
    for (int i = 0; i < 20; ++i) engine.Step(1.0f / 60);
    EXPECT_GT(shown->position().y, y0);
    EXPECT_LT(shown->GetComponent<platform::TextLabel>()->color.a, 1.0f);
    for (int i = 0; i < 12; ++i) engine.Step(1.0f / 60);
    EXPECT_FALSE(shown->activeSelf());
}

std::string AuthoredEnemies() {
    std::ifstream in(platform::ContentPath("enemies.toml"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(EnemyContent, BrokenEnemyFilesNameLineAndKey) {
    std::string good = AuthoredEnemies();
    ASSERT_NO_THROW(EnemyContent::Parse(good, "enemies.toml"));
    struct Case { std::string text; std::string expect; };
    const Case cases[] = {
        {Replace(good, "_poolNumber = 50", "_poolNumber = 0"), "key 'spawner._poolNumber': must be between 1 and 1000, found 0"},
        {Replace(good, "_maxDistance = 14.0", "_maxDistance = 5.0"), "key 'spawner._maxDistance': must not be less than _minDistance"},
        {Replace(good, "name = \"Tier3\"\ntier = 3", "name = \"Tier3\"\ntier = 4"), "key 'enemy[2].tier': must be 3"},
        {Replace(good, "name = \"Boss2\"\ntier = 6", "name = \"Boss2\"\ntier = 9"), "key 'boss[1].tier': must name an enemy pool"},
        {Replace(good, "_enemyAttackSpeed = 1.0", "_enemyAttackSpeed = 0"), "key 'enemy[0]._enemyAttackSpeed': must be greater than 0"},
        {Replace(good, "enemyBaseSpeed = 2.1", "enemyBaseSpeed = \"fast\""), "key 'enemy[0].enemyBaseSpeed': expected a number"},
        {Replace(good, "frames = [\"sprites/enemies/tier1_0.svg\", \"sprites/enemies/tier1_1.svg\"]", "frames = [\"x.svg\"]"), "key 'enemy[0].frames': needs exactly two walk frames"},
        {Replace(good, "[range]\nradius", "[range]\nradios"), "key 'range.radius': is missing"},
        // Values that would hang the broad phase or trip a physics assertion.
        {Replace(good, "colliderRadius = 0.35", "colliderRadius = 1e300"), "key 'enemy[0].colliderRadius': must be greater than 0 and at most 10, found 1e+300"},
        {Replace(good, "colliderRadius = 0.35", "colliderRadius = nan"), "key 'enemy[0].colliderRadius': must be a finite number, found nan"},
        {Replace(good, "mass = 1.0", "mass = 1e300"), "key 'enemy[0].mass': must be greater than 0 and at most 10000"},
        {Replace(good, "enemyBaseSpeed = 2.1", "enemyBaseSpeed = inf"), "key 'enemy[0].enemyBaseSpeed': must be a finite number, found inf"},
        {Replace(good, "_minDistance = 11.0", "_minDistance = nan"), "key 'spawner._minDistance': must be a finite number"},
        {Replace(good, "_maxDistance = 14.0", "_maxDistance = 1e9"), "key 'spawner._maxDistance': must be between 0 and 1000"},
        {Replace(good, "spriteSize = [0.9, 0.9]", "spriteSize = [0.9, nan]"), "key 'enemy[0].spriteSize': must hold finite numbers"},
        // Negative or absurd amounts, rates and times.
        {Replace(good, "_enemyDamage = 3", "_enemyDamage = -3"), "key 'enemy[0]._enemyDamage': must be between 0 and 1000000, found -3"},
        {Replace(good, "_enemyDamage = 3", "_enemyDamage = nan"), "key 'enemy[0]._enemyDamage': must be a finite number"},
        {Replace(good, "_enemyExp = 90", "_enemyExp = -1"), "key 'enemy[0]._enemyExp': must be between 0 and 1000000"},
        {Replace(good, "_spawnRate = 1.6", "_spawnRate = -1.6"), "key 'spawner._spawnRate': must be greater than 0"},
        {Replace(good, "walkCycle = 0.6", "walkCycle = 0"), "key 'enemy[0].walkCycle': must be greater than 0"},
        {Replace(good, "destroyTime = 0.5", "destroyTime = nan"), "key 'floatingText.destroyTime': must be a finite number"},
        {Replace(good, "_poolNumber = 50", "_poolNumber = 1000000000"), "key 'spawner._poolNumber': must be between 1 and 1000"},
        // Names that must name something.
        {Replace(good, "sprites/enemies/tier1_1.svg", "sprites/enemies/tier1_9.svg"), "key 'enemy[0].frames': no file 'sprites/enemies/tier1_9.svg' under assets/"},
    };
    for (auto& c : cases) {
        try {
            EnemyContent::Parse(c.text, "enemies.toml");
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
            EXPECT_EQ(what.rfind("enemies.toml:", 0), 0u) << what;
        }
    }
    // Dropping the last tier leaves six.
    std::string six = good.substr(0, good.find("[[enemy]]\nname = \"Tier7\"")) + good.substr(good.find("[[boss]]"));
    EXPECT_THROW(EnemyContent::Parse(six, "enemies.toml"), platform::ContentError);
}

// An enemy hurts the hero only if its first touch of the melee trigger lies inside the attack
// reach, and a push must fade; records that break either are refused at their own line.
TEST(EnemyContent, RefusesBodiesThatCannotHurtTheHeroAndPushesThatNeverFade) {
    std::string good = AuthoredEnemies();
    struct Case { std::string from, to, expect, lineOf; };
    const Case cases[] = {
        // The first boss as wide as it used to be: first touch at 2.1, outside the reach of 2.0.
        {"colliderRadius = 0.95", "colliderRadius = 1.2", "key 'boss[0].colliderRadius': first touch at 2.10", "colliderRadius = 1.2"},
        // Exactly at the reach is not inside it.
        {"colliderRadius = 0.56", "colliderRadius = 1.1", "key 'enemy[6].colliderRadius': first touch at 2.00", "colliderRadius = 1.1"},
        // So small that the chase stops before the body reaches the trigger.
        {"colliderRadius = 0.35", "colliderRadius = 0.05", "key 'enemy[0].colliderRadius': first touch at 0.95", "colliderRadius = 0.05"},
        {"mass = 1.0\nlinearDamping = 5.0", "mass = 1.0\nlinearDamping = 0", "key 'enemy[0].linearDamping': must be above 0", "linearDamping = 0"},
        // A missing key names its record.
        {"mass = 40.0\nlinearDamping = 5.0", "mass = 40.0", "key 'boss[0].linearDamping': is missing", "[[boss]]\nname = \"Boss1\""},
    };
    for (auto& c : cases) {
        std::string text = Replace(good, c.from, c.to);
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
