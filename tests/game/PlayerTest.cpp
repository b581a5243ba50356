/*
 * Checks the hero by building a HeroRig for a case, with upgrade levels written to the SaveManager
 * in its set-up callback, and then driving the hero through the joystick, damage and heal calls.
 * Results are read where they end up: health, the bar's slider, the body's velocity, the sprite,
 * the logged events and the revive or game-over screens. The event recorder is installed globally,
 * so it goes in just before the hit under test and is taken out before it goes out of scope.
 */
#include <gtest/gtest.h>
#include "platform/ui/Slider.h"
#include "game/RunEvents.h"
#include "spells/SpellManager.h"
#include "support/HeroRig.h"
#include "game/RunHolds.h"

namespace hexfall {
namespace {
using platform::Color;
using platform::Vec2;
using test::HeroRig;

TEST(Player, UpgradeLevelsBecomeRunStats) {
    struct Case { int health, speed, cooldown; float maxHealth, movSpeed, cd; };
    // A level adds 5 health, 0.2 speed or 0.05 cooldown to the base values. For the second row
    // that gives 100 + 3 * 5 = 115, 4 + 5 * 0.2 = 5 and 4 * 0.05 = 0.2.
    const Case cases[] = {{0, 0, 0, 100, 4, 0}, {3, 5, 4, 115, 5, 0.2f}, {5, 1, 5, 125, 4.2f, 0.25f}};
    for (const auto& c : cases) {
        HeroRig rig([&](SaveManager& s) {
            s.healthUpgradeLevel = c.health;
            s.movingSpeedUpgradeLevel = c.speed;
            s.cooldownUpgradeLevel = c.cooldown;
        });
        auto& p = rig.player();
        EXPECT_FLOAT_EQ(p.playerHealth, c.maxHealth) << c.health;
        EXPECT_FLOAT_EQ(p.playerMaxHealth, 100) << "the base value stays";
        EXPECT_FLOAT_EQ(p.playerHealthBar->playerSlider->maxValue, c.maxHealth);
        EXPECT_FLOAT_EQ(p.playerHealthBar->playerSlider->value(), c.maxHealth);
        EXPECT_FLOAT_EQ(p.playerCurrentMovSpeed, c.movSpeed);
        EXPECT_FLOAT_EQ(p.playerCooldown, c.cd);
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    }
}

TEST(Player, RunsAtUpgradedSpeedWhateverTheDragDirectionAndLength) {
    HeroRig rig([](SaveManager& s) { s.movingSpeedUpgradeLevel = 5; });
    auto& joy = rig.joy();
    auto* body = rig.ctx.hero->GetComponent<platform::Rigidbody2D>();
    // Lengths run from about 0.014 to 400, and each has to give the full speed of 5: only the
    // direction of a drag counts, and even the tiniest one steers.
    const Vec2 drags[] = {{300, 0}, {-2, 0}, {0, 40}, {0, -400}, {30, -40}, {-0.01f, 0.01f}};
    for (Vec2 d : drags) {
        Vec2 touch{500, 400};
        joy.PointerDown(touch);
        joy.Drag(touch + d);
        rig.engine.Step(test::kFrame);
        Vec2 v = body->velocity();
        EXPECT_NEAR(v.Length(), 5.0f, 1e-4f) << d.x << "," << d.y;
        // Steering is one of 1,024 directions: within half a step of the drag's.
        Vec2 dir = d.Normalized();
        // A step is 2 * pi / 1024 radians, so half a step is pi / 1024, about 0.0031. At speed 5
        // that moves the tip of the velocity by at most about 0.015.
        const float halfStep = 5 * 3.14159265f / 1024;
        EXPECT_NEAR(v.x, dir.x * 5, halfStep);
        EXPECT_NEAR(v.y, dir.y * 5, halfStep);
        EXPECT_EQ(rig.player().playerSprite->flipX, d.x < 0);
        joy.PointerUp();
        rig.engine.Step(test::kFrame);
        EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
        EXPECT_FALSE(rig.player().playerSprite->flipX) << "a released joystick faces right";
    }
}

TEST(Player, EarthShieldReducesHitsOnlyWhileOwned) {
    struct Case { bool owned; float defense, hit, loss; };
    const Case cases[] = {{true, 0.25f, 20, 15}, {false, 0.25f, 20, 20}, {true, 0, 20, 20}};
    for (const auto& c : cases) {
        HeroRig rig;
        auto& p = rig.player();
        auto* shield = rig.engine.CreateTemplate("EarthShield", [](platform::SceneObject&) {});
        auto* other = rig.engine.CreateTemplate("Fireball", [](platform::SceneObject&) {});
        p.shieldTemplate = shield;
        auto& owned = SpellManager::Instance()->unlockedAbilities;
        p.ownedSpells = &owned;
        // The other spell is in the list in each case, so a list that merely isn't empty must not
        // count as owning the shield. ownedSpells points at this same list and sees changes made
        // after it was set.
        owned = {other};
        if (c.owned) owned.push_back(shield);
        p.playerDefense = c.defense;
        p.PlayerTakeDamage(c.hit);
        EXPECT_FLOAT_EQ(p.playerHealth, 100 - c.loss) << c.owned << " " << c.defense;
        EXPECT_FLOAT_EQ(p.playerHealthBar->playerSlider->value(), 100 - c.loss);
    }
}

// Every hit on a living hero is logged with what hit it and the health it took (after the
// shield), also when the hero is invulnerable and nothing is taken; a hero already down logs none.
TEST(Player, HitsAreLoggedWithSourceAndAmountEvenWhenIgnored) {
    struct Log : RunEventRecorder {
        std::vector<RunEvent> hits;
        void Record(const RunEvent& e) override {
            if (e.kind == RunEvent::Kind::HeroHit) hits.push_back(e);
        }
    };
    struct Case { HitSource source; bool shield, invulnerable; float hit, amount, health; };
    // Defense is 0.25 in each row but counts only with the shield: 40 becomes 30 and 8 becomes 6,
    // while 20 stays 20 without it. In the last row 6 is logged although health stays at 100.
    const Case cases[] = {
        {HitSource::Tier(3), false, false, 20, 20, 80},
        {HitSource::Boss(2), true, false, 40, 30, 70},
        {HitSource::Flower(), true, true, 8, 6, 100},
    };
    for (const auto& c : cases) {
        HeroRig rig;
        Log log;
        RunEvents::Install(&log);
        auto& p = rig.player();
        auto* shield = rig.engine.CreateTemplate("EarthShield", [](platform::SceneObject&) {});
        p.shieldTemplate = shield;
        p.ownedSpells = &SpellManager::Instance()->unlockedAbilities;
        if (c.shield) SpellManager::Instance()->unlockedAbilities.push_back(shield);
        p.playerDefense = 0.25f;
        p.invulnerable = c.invulnerable;
        p.PlayerTakeDamage(c.hit, c.source);
        // Taken out before the ASSERT, which may leave the test early; the log is local, and the
        // global recorder must not point to it afterwards.
        RunEvents::Install(nullptr);
        ASSERT_EQ(log.hits.size(), 1u);
        const RunEvent& e = log.hits[0];
        EXPECT_EQ(e.source.kind, c.source.kind);
        EXPECT_EQ(e.source.index, c.source.index);
        EXPECT_FLOAT_EQ(e.amount, c.amount);
        EXPECT_EQ(e.ignored, c.invulnerable);
        EXPECT_FLOAT_EQ(p.playerHealth, c.health);
    }
    HeroRig rig;
    Log log;
    // The killing hit lands before the log is installed, so an entry could only come from the hit
    // on the downed hero.
    rig.player().PlayerTakeDamage(1000);
    RunEvents::Install(&log);
    rig.player().PlayerTakeDamage(10, HitSource::Tier(1));
    RunEvents::Install(nullptr);
    EXPECT_TRUE(log.hits.empty());
}

TEST(Player, HealsStopAtTheUpgradedMaximum) {
    struct Case { int level; float start, heal, expected; };
    // Two health levels raise the limit to 110, so 100 + 30 stops there. The last row starts above
    // its limit of 100: the heal adds nothing, but it doesn't pull 120 down either.
    const Case cases[] = {{0, 95, 30, 100}, {0, 100, 30, 100}, {2, 100, 30, 110}, {2, 50, 10, 60}, {0, 120, 5, 120}};
    for (const auto& c : cases) {
        HeroRig rig([&](SaveManager& s) { s.healthUpgradeLevel = c.level; });
        auto& p = rig.player();
        p.playerHealth = c.start;
        p.playerHealthBar->SetHealth(1);
        p.PlayerTakeHeal(c.heal);
        EXPECT_FLOAT_EQ(p.playerHealth, c.expected) << c.level << " " << c.start;
        // The bar is refreshed even when nothing was healed (clamped to its maximum).
        EXPECT_FLOAT_EQ(p.playerHealthBar->playerSlider->value(), std::min(c.expected, p.EffectiveMaxHealth()));
    }
}

// Counts the revive offers a run gets before the game-over screen, killing the hero with
// several hits and a heal in one frame each time and reviving as the game manager does.
int OffersBeforeGameOver(int ownRevive) {
    HeroRig rig([&](SaveManager& s) { s.ownRevive = ownRevive; });
    auto& p = rig.player();
    auto& screen = rig.screen();
    int offers = 0;
    for (int death = 0; death < 5; ++death) {
        p.PlayerTakeDamage(60);
        p.PlayerTakeDamage(60);  // the killing blow
        float healthAtDeath = p.playerHealth;
        p.PlayerTakeHeal(30);    // same frame, hero already down
        p.PlayerTakeDamage(60);
        p.PlayerTakeDamage(1000);
        EXPECT_FLOAT_EQ(p.playerHealth, healthAtDeath) << "heals and hits on a downed hero change nothing";
        EXPECT_FALSE(rig.ctx.hero->activeSelf());
        EXPECT_EQ(platform::Time::timeScale(), 0.0f);
        if (screen.GameOverScreenObj->activeSelf()) {
            EXPECT_FALSE(screen.ReviveUI->activeSelf());
            EXPECT_EQ(platform::Log::Count("Data Saved"), 1u) << "game over asked for once";
            // Gives a repeated or delayed game over twelve more seconds to save again; the count
            // has to stay at 1.
            rig.Run(12);
            EXPECT_EQ(platform::Log::Count("Data Saved"), 1u);
            return offers;
        }
        EXPECT_TRUE(screen.ReviveUI->activeSelf());
        ++offers;
        // The countdown moves on although the death has stopped game time. It shows 7 after 2 s
        // and still 7 after 2.5 s, so a restart by the late hit would show as another number.
        rig.Run(2.0f);
        EXPECT_EQ(screen.counDownText->text, "7");
        p.PlayerTakeDamage(10);
        rig.Run(0.5f);
        EXPECT_EQ(screen.counDownText->text, "7") << "a late hit must not restart the offer";
        // What a revive does.
        screen.StopCountDown();
        // The hero is made active again before SetPlayer() and Revive() run, and the offer's hold
        // is released so that time can move. Health is then back at 100, so the same two hits of
        // 60 kill again in the next turn.
        screen.ReviveUI->SetActive(false);
        rig.ctx.controlCanvas->SetActive(true);
        rig.ctx.hero->SetActive(true);
        p.SetPlayer();
        platform::Time::holds().Release(holds::kReviveOffer);
        p.Revive();
        EXPECT_FLOAT_EQ(p.playerHealth, 100);
        rig.Run(0.1f);
    }
    ADD_FAILURE() << "no game over after five deaths";
    return offers;
}

TEST(Player, DeathOffersARevivePerReviveLeftThenEndsTheRun) {
    EXPECT_EQ(OffersBeforeGameOver(0), 0);
    EXPECT_EQ(OffersBeforeGameOver(1), 1);
    EXPECT_EQ(OffersBeforeGameOver(2), 2);
}

// Each hit starts its own half-second routine, and the first to end turns the sprite white. Hits
// at 0 s and 0.2 s end at 0.5 s and 0.7 s: still red at 0.45 s, white at 0.55 s, and still white
// at 0.85 s.
TEST(Player, HitFlashEndsHalfASecondAfterTheFirstHit) {
    HeroRig rig;
    auto& p = rig.player();
    auto tint = [&] { return p.playerSprite->color.Saturated(); };
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    p.PlayerTakeDamage(1);
    EXPECT_EQ(tint(), red);
    rig.Run(0.2f);
    p.PlayerTakeDamage(1);
    EXPECT_EQ(tint(), red);
    rig.Run(0.25f);  // 0.45 s after the first hit
    EXPECT_EQ(tint(), red);
    rig.Run(0.1f);  // 0.55 s: the first routine turned it white
    EXPECT_EQ(tint(), white);
    rig.Run(0.3f);  // past the second routine's end
    EXPECT_EQ(tint(), white);
    EXPECT_FLOAT_EQ(p.playerHealth, 98);
}

TEST(Player, DeathClearsTheFlash) {
    HeroRig rig;
    auto& p = rig.player();
    p.PlayerTakeDamage(30);
    p.PlayerTakeDamage(80);
    // No time passes after the killing blow, so the damage call itself has to reset the colour and
    // stop the routine.
    EXPECT_EQ(p.playerSprite->color, Color::White());
    EXPECT_FALSE(rig.engine.IsRunning(p.changeColorRoutine));
}

}  // namespace
}  // namespace hexfall
