// The hazards part of the game scene: flowers and books always, the wave spawner only in a
// wave run, and content errors that name the file and the key.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "enemies/EnemySpawner.h"
#include "enemies/EnemySpawnerTry.h"
#include "enemies/Flower.h"
#include "enemies/FlowerPool.h"
#include "game/RunMode.h"
#include "meta/SpellBook.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScene.h"
#include "support/TempDir.h"
#include "enemies/Enemies.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/EnemyContent.h"

namespace hexfall {
namespace {

// A copy of the shipped content, with enemies.toml added (it belongs to the enemy part).
struct ContentCopy {
    testing_support::TempDir dir;
    std::string previous = platform::GameDataDir();
    ContentCopy() {
        std::filesystem::copy(std::string(HEXFALL_SOURCE_DIR) + "/content", dir.path() + "/content",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory_symlink(std::string(HEXFALL_SOURCE_DIR) + "/assets", dir.path() + "/assets");
        std::ofstream out(dir.path() + "/content/enemies.toml");
        auto table = [&](const char* kind, const std::string& name, int tier) {
            out << "[[" << kind << "]]\nname = \"" << name << "\"\ntier = " << tier
                << "\nframes = [\"sprites/enemies/tier1_0.svg\", \"sprites/enemies/tier1_1.svg\"]\nwalkCycle = 0.5\nspriteSize = [1.0, 1.0]\ncolliderRadius = 0.4\n"
                   "mass = 1.0\nlinearDamping = 5.0\nenemyBaseSpeed = 1.0\n_enemyAttackSpeed = 1.0\n_enemyMaxHealth = 48\n_enemyDamage = 5\n"
                   "_enemyExp = 50\n";
        };
        for (int t = 1; t <= 7; ++t) table("enemy", "Tier" + std::to_string(t), t);
        for (int b = 1; b <= 3; ++b) table("boss", "Boss" + std::to_string(b), 4 + b);
        out.close();
        platform::SetGameDataDir(dir.path());
    }
    ~ContentCopy() { platform::SetGameDataDir(previous); }
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string path = dir.path() + "/content/" + file;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(path) << text;
    }
};

struct RunModeGuard {
    ~RunModeGuard() { SetRunMode(RunMode::Timed); }
};

TEST(HazardsScene, TimedRunHasFlowersAndBooksButNoWaves) {
    ContentCopy content;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    BuildHazards(ctx);
    engine.Step(1.0f / 60);

    auto* pool = FlowerPool::Instance();
    ASSERT_EQ(pool->object().childCount(), 2);
    EXPECT_EQ(pool->object().GetChild(0)->childCount(), 10);
    EXPECT_EQ(pool->object().GetChild(1)->childCount(), 10);
    auto* tpl = pool->_flowerTemplate;
    auto* trigger = tpl->GetComponent<platform::CircleCollider2D>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_FLOAT_EQ(trigger->radius, 2.5f);
    auto* anim = tpl->GetComponent<platform::Animator>();
    ASSERT_TRUE(anim);
    auto* attack = anim->GetClip("Attack");
    ASSERT_TRUE(attack);
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].name, "StopAnim");
    EXPECT_FLOAT_EQ(attack->events[0].time, attack->length);
    EXPECT_EQ(attack->frames.size(), 3u);

    EXPECT_EQ(SpellBook::Instance()->ownedSpellBookID, 1);
    EXPECT_EQ(engine.FindObjectOfType<EnemySpawnerTry>(true), nullptr);
    EXPECT_TRUE(EnemySpawner::Instance()->scheduleSpawns);
}

TEST(HazardsScene, WaveRunBuildsTheWaveSpawnerAndSilencesTheTierSchedule) {
    ContentCopy content;
    content.Replace("hazards.toml", "_poolNumber = 100", "_poolNumber = 4");
    RunModeGuard guard;
    SetRunMode(RunMode::Waves);
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    BuildHazards(ctx);
    engine.Step(1.0f / 60);

    auto* waves = engine.FindObjectOfType<EnemySpawnerTry>(true);
    ASSERT_NE(waves, nullptr);
    EXPECT_FALSE(EnemySpawner::Instance()->scheduleSpawns);
    ASSERT_EQ(waves->EnemyDataBase.size(), 7u);
    EXPECT_EQ(waves->EnemyDataBase[1].size(), 4u - 2u) << "wave 1 drew two of tier 1";
    EXPECT_EQ(waves->EnemyDataBase[7].size(), 4u);
    ASSERT_EQ(waves->waveBossList.size(), 3u);
    for (auto* b : waves->waveBossList) EXPECT_FALSE(b->activeSelf());
    ASSERT_NE(waves->_waveInfo, nullptr);
    EXPECT_TRUE(waves->_waveInfo->activeSelf());
    EXPECT_EQ(waves->_waveText->text, "WAVE 1\nINCOMING");

    // The wave pools come from the enemy part's own builder and records.
    EnemyContent records = EnemyContent::TemplatesFrom(platform::ContentFile::Load("enemies.toml"));
    ASSERT_EQ(waves->enemyTemplateList.size(), records.enemies.size());
    ASSERT_EQ(waves->bossTemplateList.size(), records.bosses.size());
    auto same = [](platform::SceneObject* tpl, const EnemyContent::Template& r, bool boss) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tpl->name, "Wave" + r.name);
        auto* e = tpl->GetComponent<Enemies>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tier, r.tier);
        EXPECT_EQ(e->isBoss, boss);
        EXPECT_FLOAT_EQ(e->_enemyMaxHealth, r._enemyMaxHealth);
        EXPECT_FLOAT_EQ(e->enemyBaseSpeed, r.enemyBaseSpeed);
        EXPECT_EQ(tpl->GetComponent<platform::SpriteRenderer>()->sortingOrder, boss ? 11 : 10);
        EXPECT_TRUE(tpl->GetComponent<platform::Rigidbody2D>()->allowSleep);
        EXPECT_FLOAT_EQ(tpl->GetComponent<platform::CircleCollider2D>()->radius, r.colliderRadius);
    };
    for (size_t k = 0; k < records.enemies.size(); ++k) same(waves->enemyTemplateList[k], records.enemies[k], false);
    for (size_t k = 0; k < records.bosses.size(); ++k) same(waves->bossTemplateList[k], records.bosses[k], true);
}

TEST(HazardsScene, BadNumbersNameTheFileAndKey) {
    struct Case {
        std::string from, to, key;
    };
    for (auto& c : {Case{"_flowerAttackSpeed = 2.5", "_flowerAttackSpeed = 0", "_flowerAttackSpeed"},
                    Case{"_flowerProDuration = 3.0", "_flowerProDuration = \"long\"", "_flowerProDuration"},
                    Case{"\"EmberCodex\", \"FrostLedger\"", "\"EmberCodex\", \"../x\"", "books"},
                    Case{"\"EmberCodex\", \"FrostLedger\"", "\"EmberCodex\", \"GreyGrimoire\"", "books': no book record content/ScriptableObjects/Books/GreyGrimoire.toml"},
                    Case{"triggerRadius = 2.5", "triggerRadius = 1e300", "flower.triggerRadius': must be greater than 0 and at most 100"},
                    Case{"_flowerProSpeed = 6.0", "_flowerProSpeed = nan", "projectile._flowerProSpeed': must be a finite number"},
                    Case{"_flowerProDamage = 6.0", "_flowerProDamage = -6", "projectile._flowerProDamage': must be between 0 and 1000000"},
                    Case{"radius = 0.2", "radius = inf", "projectile.radius': must be a finite number"},
                    Case{"attackClipLength = 0.6", "attackClipLength = -1", "flower.attackClipLength': must be greater than 0"},
                    Case{"spriteSize = [0.5, 0.38]", "spriteSize = [0.5, -0.38]", "projectile.spriteSize': each part must be greater than 0"},
                    Case{"flower_projectile.svg", "flower_missing.svg", "projectile.sprite': no file 'sprites/enemies/flower_missing.svg'"},
                    Case{"\"sprites/enemies/flower_0.svg\"", "\"sprites/enemies/flower_9.svg\"", "flower.idleFrames': no file"},
                    // Wave settings are checked in a timed run too: a later wave run must not find them broken.
                    Case{"_waveMultiplier = 2", "_waveMultiplier = -1", "waves._waveMultiplier': must be between 0 and 100"},
                    Case{"_poolNumber = 100", "_poolNumber = 100000000", "waves._poolNumber': must be between 1 and 1000"},
                    Case{"banner = \"sprites/ui/banner.svg\"", "banner = \"sprites/ui/nothing.svg\"", "waves.banner': no file"},
                    Case{"fontSize = 44", "fontSize = nan", "waves.fontSize': must be a finite number"},
                    Case{"ownedSpellBook = \"EmberCodex\"", "ownedSpellBook = \"Necronomicon\"", "spellBook.ownedSpellBook': \"Necronomicon\" is not one of books"}}) {
        ContentCopy content;
        content.Replace("hazards.toml", c.from, c.to);
        platform::Engine engine;
        platform::PhysicsWorld physics{engine};
        GameSceneContext ctx{engine};
        try {
            BuildHazards(ctx);
            ADD_FAILURE() << c.key << ": no error";
        } catch (const platform::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("hazards.toml"), std::string::npos) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace hexfall
