/*
 * Checks the damage roll, hit data and random placement that spells share, then the flight and
 * contacts of the fireball, ice lance and dark hand. The shared parts are called directly on a
 * spell, outside the pool. The flying spells come from the pool through Fire, which aims them as
 * they are taken, so enemies must be placed first. Contacts are mostly reported by calling
 * OnContactBegin by hand, which keeps the order of hits fixed and lets no time pass between them.
 */
#include <cmath>
#include <set>
#include <gtest/gtest.h>
#include "../SpellWorld.h"
#include "meta/SaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "spells/PooledSpellSound.h"
#include "spells/behaviours/Blizzard.h"
#include "spells/behaviours/DarkHand.h"
#include "spells/behaviours/Fireball.h"
#include "spells/behaviours/IceLance.h"
#include "spells/behaviours/Impact.h"

namespace hexfall::test {
namespace {

using platform::SceneObject;
using platform::Vec2;

class BaseTest : public SpellWorld {};

TEST_F(BaseTest, DamageRollsStayInsideTheirRange) {
    struct Case {
        // Level 1 with damage 10 has a base of 10 + 1.3 = 11.3; 0.88 and 1.12 times that are 9.9
        // and 12.7, cut to 9 and 12. At level 3 the base of 13.9 alone would give 12 to 15, and
        // the upgrade level of 4 lifts this to 14 to 18.
        int level, damage, upgrade, lo, hi;
    } cases[] = {{1, 10, 0, 9, 12}, {3, 10, 4, 14, 18}};
    for (const Case& c : cases) {
        auto* r = Record("Roll" + std::to_string(c.level), [&](SpellRecord& a) { a.abilityDamage = c.damage; });
        SceneObject* t = Template<Impact>("Roll", r);
        manager->baseAbilities = {t};
        SetLevel(r, c.level);
        SceneObject* o = engine.Instantiate(t, {0, 0, 0}, 0);
        auto* spell = o->GetComponent<Impact>();
        SaveManager sm;  // not a scene object: a plain holder of the upgrade level
        spell->saveManagerRef = &sm;
        sm.damageUpgradeLevel = c.upgrade;
        std::set<float> seen;
        // With at most five possible values, 4000 rolls make it practically certain that each one
        // turns up, so both ends can be compared exactly.
        for (int i = 0; i < 4000; ++i) {
            float d = spell->CalculateDamage();
            ASSERT_EQ(d, std::trunc(d));
            seen.insert(d);
        }
        EXPECT_EQ(*seen.begin(), float(c.lo)) << "level " << c.level;
        EXPECT_EQ(*seen.rbegin(), float(c.hi)) << "level " << c.level;
        // The set drops repeats, so this size means that every whole number from lo to hi was
        // rolled, with no gaps.
        EXPECT_EQ(seen.size(), size_t(c.hi - c.lo + 1));
        // The holder is destroyed at the end of this round while the spell object lives on, so the
        // pointer to it is cleared first.
        spell->saveManagerRef = nullptr;
    }
}

TEST_F(BaseTest, HitsCarryTheRecordsNumberColourAndOnlyTheStormSlows) {
    Fireball fire;
    Blizzard storm;
    struct Case {
        const char* colour;
        SpellBehaviour* spell;
        // Empty means the hit carries no colour of its own, which is the outcome for a code that
        // cannot be read as a colour.
        std::optional<platform::Color> shown;
        bool slows;
    } cases[] = {{"#ff0000", &fire, platform::Color{1, 0, 0, 1}, false},
                 {"not a colour", &fire, std::nullopt, false},
                 {"#00ffff", &storm, platform::Color{0, 1, 1, 1}, true}};
    for (const Case& c : cases) {
        SpellRecord record;
        record.damageColorCode = c.colour;
        c.spell->spell = &record;
        Hit hit = c.spell->MakeHit(7.5f);
        EXPECT_EQ(hit.amount, 7.5f) << c.colour;
        EXPECT_EQ(hit.numberColor, c.shown) << c.colour;
        EXPECT_EQ(hit.slows, c.slows) << c.colour;
        EXPECT_EQ(hit.freezeSeconds, 0) << c.colour;
        // The record lives for one round but both spells outlast it, so the spell must not keep
        // pointing at it.
        c.spell->spell = nullptr;
    }
}

TEST_F(BaseTest, RandomLocationsLieTwoToNineUnitsFromTheHero) {
    SceneObject* o = engine.Instantiate(Template<Impact>("Spot", Record("Spot")), {0, 0, 0}, 0);
    auto* spell = o->GetComponent<Impact>();
    // The hero stands away from the origin, so a spot measured from the origin instead of the hero
    // would show up.
    hero->SetPosition({5, -3, 0});
    float lo = 100, hi = 0;
    for (int i = 0; i < 3000; ++i) {
        float d = (spell->GetRandomLocation() - Vec2{5, -3}).Length();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_GE(lo, 2.0f - 1e-4f);
    EXPECT_LE(hi, 9.0f + 1e-4f);
    // The two checks above hold the limits; these two show that the spots reach close to both ends
    // and are not bunched in the middle.
    EXPECT_LT(lo, 2.1f);
    EXPECT_GT(hi, 8.9f);
}

class ProjectileTest : public SpellWorld {
protected:
    // The first call for a record makes its template the sole ability and starts the manager, so a
    // test should fire one record only. Later calls just take another copy. The sprite is added
    // because the aiming test reads its flip.
    template <class T>
    T* Fire(SpellRecord* r) {
        if (!pooler->HasCopy(r)) {
            manager->baseAbilities = {Template<T>(r->assetName, r, 0.3f, [](SceneObject& o, T&) {
                o.AddComponent<platform::SpriteRenderer>();
            })};
            StartManager();
        }
        return pooler->Take(r)->GetComponent<T>();
    }
};

TEST_F(ProjectileTest, AimsAtTheNearestEnemyFlipsWhenFlyingLeftAndFliesStraight) {
    // This enemy is 5 units away and the other 9. The direction is (-4, 3) / 5 = (-0.8, 0.6).
    Enemy* near = Still({-4, 3}, false);
    Still({9, 0});
    auto* r = Record("Bolt", [](SpellRecord& a) { a.abilitySpeed = 10; });
    auto* bolt = Fire<Fireball>(r);
    SceneObject& o = bolt->object();
    Vec2 dir = o.right();
    EXPECT_NEAR(dir.x, -0.8f, 1e-4f);
    EXPECT_NEAR(dir.y, 0.6f, 1e-4f);
    // Turning the sprite to face left also turns it upside down, and flipping it on y sets it
    // upright again.
    EXPECT_TRUE(o.GetComponent<platform::SpriteRenderer>()->flipY);
    // The target moves away: the bolt does not follow.
    near->object().SetPosition({50, 50, 0});
    float start = o.position().xy().Length();
    EXPECT_LT(start, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(o.right().x, -0.8f, 1e-4f);
    // The ratio of x to y stays that of the first aim, so the path is a straight line through the
    // start.
    EXPECT_NEAR(o.position().x / o.position().y, -0.8f / 0.6f, 1e-3f);
    // 10 units per second for its 2-second life: 20 units, then back in the pool.
    Run(0.98f);
    // 1.98 s at 10 units per second is 19.8 units, just before the life ends.
    EXPECT_NEAR(o.position().xy().Length(), 19.8f, 0.25f);
    Run(0.1f);
    EXPECT_FALSE(o.activeSelf());

    // To the right: not flipped.
    near->object().SetPosition({3, 0, 0});
    engine.Step(kStep);
    auto* again = pooler->Take(r)->GetComponent<Fireball>();
    EXPECT_FALSE(again->object().GetComponent<platform::SpriteRenderer>()->flipY);
}

TEST_F(ProjectileTest, NoEnemyInRangeSendsItStraightBack) {
    auto* r = Record("Bolt");
    auto* bolt = Fire<Fireball>(r);
    EXPECT_FALSE(bolt->object().activeSelf());
    EXPECT_EQ(pooler->AbilityDataBase[r].size(), 20u);
}

TEST_F(ProjectileTest, IceLanceCopiesAtEachEnemyHitOnlyAboveSeventy) {
    std::vector<Enemy*> line;
    for (float x : {3.0f, 4.0f, 5.0f}) line.push_back(Still({x, 0}));
    auto* r = Record("Lance", [](SpellRecord& a) { a.abilitySpeed = 10; a.abilityDuration = 5; });
    // The two rolls sit on either side of the limit: 71 makes copies, and 70 itself does not.
    for (float roll : {71.0f, 70.0f}) {
        auto* lance = Fire<IceLance>(r);
        // Setting the roll by hand takes chance out of the test.
        lance->Roll = roll;
        size_t before = pooler->AbilityDataBase[r].size();
        std::vector<Vec2> copiesAt;
        for (Enemy* e : line) {
            platform::Collider2D& c = *e->object().GetComponent<platform::Collider2D>();
            lance->OnContactBegin(c);
        }
        // Each copy comes out of the same pool as the lance, so the drop in the number left is the
        // number of copies made.
        size_t made = before - pooler->AbilityDataBase[r].size();
        if (roll > 70) {
            ASSERT_EQ(made, 3u);
            // The three copies (the last ones taken) sit at the enemies, marked as copies.
            int atEnemy = 0;
            for (auto* o : PoolObject("LancePool")->children()) {
                auto* l = o->GetComponent<IceLance>();
                // Pool members still waiting and the first lance are passed over, which leaves the
                // three copies.
                if (!o->activeSelf() || l == lance) continue;
                EXPECT_TRUE(l->isCopy);
                for (Enemy* e : line)
                    if ((o->position().xy() - e->object().position().xy()).Length() < 1e-4f) ++atEnemy;
                // A copy that hits spawns nothing, whatever its roll.
                l->Roll = 99;
                size_t left = pooler->AbilityDataBase[r].size();
                l->OnContactBegin(*line[0]->object().GetComponent<platform::Collider2D>());
                EXPECT_EQ(pooler->AbilityDataBase[r].size(), left);
            }
            EXPECT_EQ(atEnemy, 3);
        } else {
            EXPECT_EQ(made, 0u);
        }
        // Six seconds outlast the 5-second duration, so the second round starts with nothing in
        // flight.
        Run(6);  // everything back
    }
}

TEST_F(ProjectileTest, ACopyThatFindsNoTargetIsNotLeftMarked) {
    Enemy* only = Still({3, 0});
    auto* r = Record("Lance", [](SpellRecord& a) { a.abilityDuration = 5; });
    auto* lance = Fire<IceLance>(r);
    lance->Roll = 90;
    // With 1 health any roll kills.
    only->enemyHealth = 1;  // the hit kills it: the range list is empty when the copy starts
    lance->OnContactBegin(*only->object().GetComponent<platform::Collider2D>());
    // The copy that found no target is among these. If it kept its mark, a later ordinary cast
    // that drew it from the pool would spawn no copies.
    for (auto* o : PoolObject("LancePool")->children())
        if (o != &lance->object()) { EXPECT_FALSE(o->GetComponent<IceLance>()->isCopy); }
}

TEST_F(ProjectileTest, DarkHandHealsByASecondRollAndFliesOn) {
    Enemy* e = Still({3, 0});
    auto* r = Record("Hand", [](SpellRecord& a) { a.abilityDamage = 18; });  // level 1: base 19.3, rolls 16..21
    auto* hand = Fire<DarkHand>(r);
    player->playerHealth = 500;
    float before = e->enemyHealth;
    hand->OnContactBegin(*e->object().GetComponent<platform::Collider2D>());
    // Damage and healing are rolled separately, so each is held to the range 16 to 21 and the two
    // are not compared.
    float dealt = before - e->enemyHealth;
    float healed = player->playerHealth - 500;
    EXPECT_GE(dealt, 16);
    EXPECT_LE(dealt, 21);
    EXPECT_GE(healed, 16 * 0.035f - 1e-4f);
    EXPECT_LE(healed, 21 * 0.035f + 1e-4f);
    // Near 500 a float moves in steps of about 0.00003, so dividing the gain by 0.035 can miss a
    // whole number by about 0.0004, which the tolerance covers.
    EXPECT_NEAR(healed / 0.035f, std::round(healed / 0.035f), 1e-3f) << "a whole roll times 0.035";
    EXPECT_TRUE(hand->object().activeSelf());
}

TEST_F(ProjectileTest, AFireballSoundsOncePerFlight) {
    Enemy* a = Still({3, 0});
    Enemy* b = Still({3, 0.2f});
    auto* r = Record("Bolt");
    auto clip = std::make_shared<platform::AudioClip>();
    clip->sampleRate = 100;
    clip->samples.assign(100, 0);
    r->skillAudio = clip;
    SceneObject* sound = engine.CreateTemplate("Sound", [](SceneObject& o) {
        o.AddComponent<platform::AudioSource>();
        o.AddComponent<PooledSpellSound>();
    }, false);
    auto* ao = engine.CreateObject("AudioManager");
    // The object stays off while the fields are filled, so the pool has its template and its
    // ability list when it is switched on.
    ao->SetActive(false);
    auto* audio = ao->AddComponent<SpellSoundPool>();
    audio->soundTemplate = sound;
    audio->abilities = {r};
    ao->SetActive(true);
    SpellSoundPool::instance = audio;
    auto* ball = Fire<Fireball>(r);
    ball->audioManagerRef = audio;
    float hb = b->enemyHealth;
    // Two contacts reported in one step: both hit, one sound.
    ball->OnContactBegin(*a->object().GetComponent<platform::Collider2D>());
    ball->OnContactBegin(*b->object().GetComponent<platform::Collider2D>());
    EXPECT_LT(b->enemyHealth, hb);
    EXPECT_EQ(audio->skillAudioClips[r].size(), 19u);
    EXPECT_FALSE(ball->object().activeSelf());
}

}  // namespace
}  // namespace hexfall::test
