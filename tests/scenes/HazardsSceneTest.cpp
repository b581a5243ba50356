// The hazards part of the game scene: flowers and books always, the wave spawner only in a
// wave run, and content errors that name the file and the key.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "enemies/TimedSpawner.h"
#include "enemies/WaveSpawner.h"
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
#include "enemies/Enemy.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/EnemyContent.h"

namespace hexfall {
namespace {

// A copy of the shipped content, with enemies.toml added (it belongs to the enemy part).
struct ContentCopy {
    // Declared before the other member, so it is built first and destroyed last; the destructor
    // body has already pointed the data directory elsewhere by the time this folder's object goes.
    testing_support::TempDir dir;
    // Member initialisers run before the constructor body, so this holds the directory in force
    // before SetGameDataDir below replaces it.
    std::string previous = platform::GameDataDir();
    ContentCopy() {
        // The content is a real copy because Replace edits it in place. The assets are only
        // linked, since the tests read them and never write them.
        std::filesystem::copy(std::string(HEXFALL_SOURCE_DIR) + "/content", dir.path() + "/content",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory_symlink(std::string(HEXFALL_SOURCE_DIR) + "/assets", dir.path() + "/assets");
        // Opening the stream truncates, so an enemies.toml that came over with the copy is
        // replaced by the records written here.
        std::ofstream out(dir.path() + "/content/enemies.toml");
        out << "[growth]\nper_tier = 0.25\ndamage_per_second = 0.002\nspeed_per_second = 0.002\n\n";
        // Appends one record to out. Records differ only in kind, name and tier, so a check
        // against them, such as collider radius 0.4 or health 48, has the same answer for every
        // tier and boss.
        auto table = [&](const char* kind, const std::string& name, int tier) {
            out << "[[" << kind << "]]\nname = \"" << name << "\"\ntier = " << tier
                << "\nframes = [\"sprites/enemies/tier1_0.svg\", \"sprites/enemies/tier1_1.svg\"]\nwalk_cycle = 0.5\nsprite_size = [1.0, 1.0]\ncollider_radius = 0.4\n"
                   "mass = 1.0\nlinear_damping = 5.0\nbase_speed = 1.0\nattack_interval = 1.0\nmax_health = 48\ndamage = 5\n"
                   "experience = 50\n";
        };
        // Seven tiers and three bosses are the counts the wave test expects in tierPools and
        // waveBossList. Bosses take tier 4 + b, so Boss1 is tier 5 and Boss3 is tier 7.
        for (int t = 1; t <= 7; ++t) table("enemy", "Tier" + std::to_string(t), t);
        for (int b = 1; b <= 3; ++b) table("boss", "Boss" + std::to_string(b), 4 + b);
        // Flushes the records to disk before the directory goes live; until then part of the text
        // may still sit in the stream's buffer.
        out.close();
        platform::SetGameDataDir(dir.path());
    }
    ~ContentCopy() { platform::SetGameDataDir(previous); }
    // Changes only the first occurrence of from, so the search text must be specific enough to hit
    // the intended key first. ASSERT_NE returns from this function alone: when the text is not
    // found the file stays as it was and the calling test carries on.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string path = dir.path() + "/content/" + file;
        std::ifstream in(path);
        // The extra parentheses round the first iterator keep the line from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream is closed at the end of the statement, so the edited file is
        // complete when Replace returns.
        std::ofstream(path) << text;
    }
};

// The run mode is set through a free function and outlives the engine of one test. The destructor
// puts Timed back even when an ASSERT leaves the test early; it always sets Timed and does not
// remember an earlier mode.
struct RunModeGuard {
    ~RunModeGuard() { SetRunMode(RunMode::Timed); }
};

// Sets no run mode itself, so it counts on Timed being in force, which is why the wave test needs
// its guard.
TEST(HazardsScene, TimedRunHasFlowersAndBooksButNoWaves) {
    ContentCopy content;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    BuildHazards(ctx);
    // One frame is stepped so that the checks see the scene after its components have run, not
    // merely as it was built.
    engine.Step(1.0f / 60);

    auto* pool = FlowerPool::Instance();
    ASSERT_EQ(pool->object().childCount(), 2);
    EXPECT_EQ(pool->object().GetChild(0)->childCount(), 10);
    EXPECT_EQ(pool->object().GetChild(1)->childCount(), 10);
    auto* tpl = pool->flowerTemplate;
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
    // The event sits exactly at the end of the clip, so changing the clip's length must move the
    // event with it.
    EXPECT_FLOAT_EQ(attack->events[0].time, attack->length);
    EXPECT_EQ(attack->frames.size(), 3u);

    // The shipped hazards.toml names EmberCodex as the owned book, and 1 is the id it resolves to.
    EXPECT_EQ(SpellBook::Instance()->ownedSpellBookID, 1);
    // The argument includes inactive objects, so a spawner that was built but switched off would
    // fail the check too.
    EXPECT_EQ(engine.FindObjectOfType<WaveSpawner>(true), nullptr);
    EXPECT_TRUE(TimedSpawner::Instance()->scheduleSpawns);
}

TEST(HazardsScene, WaveRunBuildsTheWaveSpawnerAndSilencesTheTierSchedule) {
    ContentCopy content;
    // A pool of 12 keeps the scene small and the arithmetic easy: the first wave draws ten of tier
    // 1, which leaves 2, while tier 7 still has all 12.
    content.Replace("hazards.toml", "pool_size = 300", "pool_size = 12");
    RunModeGuard guard;
    // Has to come before BuildHazards, which decides from the mode whether a wave spawner is
    // built.
    SetRunMode(RunMode::Waves);
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    BuildHazards(ctx);
    engine.Step(1.0f / 60);

    auto* waves = engine.FindObjectOfType<WaveSpawner>(true);
    ASSERT_NE(waves, nullptr);
    EXPECT_FALSE(TimedSpawner::Instance()->scheduleSpawns);
    // tierPools is looked up by tier number and not by position: it has seven entries, and both
    // [1] and [7] are read below.
    ASSERT_EQ(waves->tierPools.size(), 7u);
    EXPECT_EQ(waves->tierPools[1].size(), 12u - 10u) << "wave 1 drew ten of tier 1";
    EXPECT_EQ(waves->tierPools[7].size(), 12u);
    ASSERT_EQ(waves->waveBossList.size(), 3u);
    // The bosses exist from the start but stay inactive while the first wave is announced.
    for (auto* b : waves->waveBossList) EXPECT_FALSE(b->activeSelf());
    ASSERT_NE(waves->waveInfo, nullptr);
    EXPECT_TRUE(waves->waveInfo->activeSelf());
    EXPECT_EQ(waves->waveText->text, "WAVE 1\nINCOMING");

    // The wave pools come from the enemy part's own builder and records.
    EnemyContent records = EnemyContent::TemplatesFrom(platform::ContentFile::Load("enemies.toml"));
    // The loops at the end index both lists with the same k, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(waves->enemyTemplateList.size(), records.enemies.size());
    ASSERT_EQ(waves->bossTemplateList.size(), records.bosses.size());
    // Compares a template with its record; Tier1 must become WaveTier1. The trace adds the
    // record's name to a failure, and the ASSERT inside leaves only this lambda, so the remaining
    // records are still compared.
    auto same = [](platform::SceneObject* tpl, const EnemyContent::Template& r, bool boss) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tpl->name, "Wave" + r.name);
        auto* e = tpl->GetComponent<Enemy>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tier, r.tier);
        EXPECT_EQ(e->isBoss, boss);
        EXPECT_FLOAT_EQ(e->enemyMaxHealth, r.enemyMaxHealth);
        EXPECT_FLOAT_EQ(e->enemyBaseSpeed, r.enemyBaseSpeed);
        // Bosses draw one step above the tiers. The wind-up test below relies on 11 being the
        // higher of the two when it asks for a ring above 11.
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
    // Each row breaks one shipped value and gives a piece of the message to look for. Rows with
    // more than a key also pin the rule that fired: 1e300 is finite as a double, so it must meet
    // the range rule, while nan and inf must be refused as not finite.
    for (auto& c : {Case{"attack_interval = 2.5", "attack_interval = 0", "attack_interval"},
                    Case{"projectile_duration = 3.0", "projectile_duration = \"long\"", "projectile_duration"},
                    Case{"\"EmberCodex\", \"FrostLedger\"", "\"EmberCodex\", \"../x\"", "books"},
                    Case{"\"EmberCodex\", \"FrostLedger\"", "\"EmberCodex\", \"GreyGrimoire\"", "books': no book record content/books/GreyGrimoire.toml"},
                    Case{"trigger_radius = 2.5", "trigger_radius = 1e300", "flower.trigger_radius': must be greater than 0 and at most 100"},
                    Case{"projectile_speed = 6.0", "projectile_speed = nan", "projectile.projectile_speed': must be a finite number"},
                    Case{"projectile_damage = 1200.0", "projectile_damage = -6", "projectile.projectile_damage': must be between 0 and 1000000"},
                    Case{"radius = 0.2", "radius = inf", "projectile.radius': must be a finite number"},
                    Case{"attack_clip_length = 0.6", "attack_clip_length = -1", "flower.attack_clip_length': must be greater than 0"},
                    Case{"sprite_size = [0.5, 0.38]", "sprite_size = [0.5, -0.38]", "projectile.sprite_size': each part must be greater than 0"},
                    Case{"flower_projectile.svg", "flower_missing.svg", "projectile.sprite': no file 'sprites/enemies/flower_missing.svg'"},
                    Case{"\"sprites/enemies/flower_0.svg\"", "\"sprites/enemies/flower_9.svg\"", "flower.idle_frames': no file"},
                    // Wave settings are checked in a timed run too: a later wave run must not find them broken.
                    Case{"wave_multiplier = 10", "wave_multiplier = -1", "waves.wave_multiplier': must be between 0 and 100"},
                    Case{"pool_size = 300", "pool_size = 100000000", "waves.pool_size': must be between 1 and 1000"},
                    Case{"banner = \"sprites/ui/banner.svg\"", "banner = \"sprites/ui/nothing.svg\"", "waves.banner': no file"},
                    Case{"font_size = 44", "font_size = nan", "waves.font_size': must be a finite number"},
                    Case{"owned_spell_book = \"EmberCodex\"", "owned_spell_book = \"Necronomicon\"", "spell_book.owned_spell_book': \"Necronomicon\" is not one of books"}}) {
        // A new copy for every row, so the previous row's broken value is gone and only one thing
        // is wrong at a time.
        ContentCopy content;
        content.Replace("hazards.toml", c.from, c.to);
        platform::Engine engine;
        platform::PhysicsWorld physics{engine};
        GameSceneContext ctx{engine};
        try {
            // If the edit found nothing to replace, the file is still valid, nothing is thrown and
            // the failure on the next line is reported as well.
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

#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// A flower warns before it shoots: from the start of its attack until the seed leaves, a ring
// shows over the crowd and the flower swells; with the shot both are gone.
TEST(FlowerWindUp, ARingAndASwellFromTheAttackUntilTheShot) {
    GameSceneRig rig;
    auto* pool = FlowerPool::Instance();
    ASSERT_FALSE(pool->flowerList.empty());
    // Takes a flower that is not in use, so the test can switch it on and place it without
    // disturbing one already in the scene.
    auto* flowerObj = pool->flowerList.TakeInactive();
    flowerObj->SetActive(true);
    auto* flower = flowerObj->GetComponent<Flower>();
    ASSERT_NE(flower->windUp, nullptr);
    EXPECT_FALSE(flower->windUp->activeSelf()) << "quiet until the hero comes near";
    EXPECT_GT(flower->windUp->GetComponent<platform::SpriteRenderer>()->sortingOrder, 11) << "over the crowd and bosses";

    size_t seedsBefore = pool->flowerProjectileList.size();
    float health = rig.player().playerHealth;
    platform::Vec3 hero = rig.player().object().position();
    // One unit from the hero is well inside the 2.5 trigger radius that the timed-run test reads
    // from the flower template.
    flowerObj->SetPosition({hero.x + 1, hero.y, 0});
    // With an attack clip of 0.6 s, 0.25 s falls within the wind-up and the further 0.5 s below
    // ends at 0.75 s, past it. A change to the clip's length has to keep these two stops on either
    // side.
    rig.Run(0.25f);
    EXPECT_TRUE(flower->windUp->activeSelf()) << "winding up";
    EXPECT_GT(flowerObj->localScale().x, 1.05f) << "swelling";
    EXPECT_EQ(pool->flowerProjectileList.size(), seedsBefore) << "no shot yet";
    // This stretch has to cover the rest of the wind-up and also the seed's flight, because the
    // hero's health is checked right after it.
    rig.Run(0.5f);
    EXPECT_FALSE(flower->windUp->activeSelf()) << "the seed has left";
    EXPECT_LT(rig.player().playerHealth, health) << "and hit the hero";
    rig.Frame();
    EXPECT_NEAR(flowerObj->localScale().x, 1.0f, 0.01f) << "back to its size";
}

}  // namespace
}  // namespace hexfall::test
