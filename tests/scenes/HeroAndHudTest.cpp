/*
 * Builds the hero, its HUD, the main menu and the full game scene, and checks how they are wired,
 * laid out, clicked through and drawn; it also feeds broken text to the hero content parser. The
 * tests on HeroRig cover the hero and its canvases with no game manager, while those on
 * GameSceneRig run the whole scene with enemies and spell effects. A test that makes its own
 * engine calls ResetGlobals first, because singletons such as Player and SaveManager are reached
 * through static accessors. Input goes in through a button, a touch callback or the rig's mouse,
 * and frames are then stepped before the result is read. The damage number mode is shared static
 * state, which the last test changes and puts back at its end.
 */
#include <climits>
#include <gtest/gtest.h>
#include "platform/core/Content.h"
#include "scenes/HeroContent.h"
#include "game/CameraFollower.h"
#include "game/FollowUV.h"
#include "game/GameManager.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/UIRect.h"
#include "scenes/HeroAndHud.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"
#include "scenes/UiKit.h"
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using platform::SceneObject;
using platform::Vec2;
using test::HeroRig;

// Collects components depth first, a node's own before those of its children. It does not look at
// whether an object is active, so controls on hidden screens are found too. The pointers still
// belong to their objects.
template <class T>
std::vector<T*> InTree(SceneObject* root) {
    std::vector<T*> out;
    for (auto* t : root->GetComponents<T>()) out.push_back(t);
    for (auto* c : root->children())
        for (auto* t : InTree<T>(c)) out.push_back(t);
    return out;
}

// Returns the first match in InTree's order, so with two buttons of one name the one nearer the
// front of the tree wins. The result is null when no button has the name.
platform::Button* ButtonNamed(SceneObject* root, const std::string& name) {
    for (auto* b : InTree<platform::Button>(root))
        if (b->object().name == name) return b;
    return nullptr;
}

TEST(HeroAndHud, HeroCarriesItsTagsLayersAndTriggers) {
    HeroRig rig;
    SceneObject* hero = rig.ctx.hero;
    EXPECT_EQ(hero->tag, "Player");
    // The constants are used as layer indices, so they must agree with the numbers the names
    // resolve to.
    EXPECT_EQ(platform::LayerMask::NameToLayer("Enemy"), kEnemyLayer);
    EXPECT_EQ(platform::LayerMask::NameToLayer("Player"), kPlayerLayer);
    // A mask has one bit per layer: index 3, for example, would give 8. Comparing with the shifted
    // value catches a mask that holds the plain index.
    EXPECT_EQ(rig.player().enemyLayer, 1u << kEnemyLayer);
    auto* body = hero->GetComponent<platform::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, platform::BodyType::Dynamic);
    // The colliders and the health bar are children of the hero, so a body that could turn would
    // swing them round with it.
    EXPECT_TRUE(body->fixedRotation);
    auto* main = hero->GetComponent<platform::CircleCollider2D>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isTrigger);

    auto* melee = hero->FindChild("MeleeCollider");
    auto* ranged = hero->FindChild("RangedCollider");
    ASSERT_TRUE(melee && ranged);
    EXPECT_EQ(melee->tag, "MeleeCollider");
    EXPECT_EQ(ranged->tag, "RangedCollider");
    auto* meleeCircle = melee->GetComponent<platform::CircleCollider2D>();
    EXPECT_TRUE(meleeCircle->isTrigger);
    EXPECT_LT(meleeCircle->radius, 2.0f) << "inside the enemies' attack reach";
    // Together with the bound above, this keeps the radius between 0.8 and 1.0; the looser bound
    // alone would also accept a circle far too small.
    EXPECT_NEAR(meleeCircle->radius, 0.9f, 0.1f);
    EXPECT_TRUE(ranged->GetComponent<platform::CircleCollider2D>()->isTrigger);
    ASSERT_NE(rig.ctx.auraAnchor, nullptr);
    EXPECT_EQ(rig.ctx.auraAnchor->parent(), hero);

    auto* anim = rig.player().playerAnimator;
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(anim->GetClip("idle"), nullptr);
    EXPECT_NE(anim->GetClip("run"), nullptr);
    // As a child of the hero the bar moves with it and needs no following code of its own.
    EXPECT_EQ(rig.player().playerHealthBar->object().parent(), hero);
    EXPECT_EQ(rig.ctx.camera->GetComponent<CameraFollower>()->target, hero);
    EXPECT_NE(rig.ctx.camera->FindChild("Ground")->GetComponent<FollowUV>(), nullptr);
}

TEST(HeroAndHud, TheHeroWaitsForTheGameManagerToBringItOn) {
    // Clears what earlier tests left behind; otherwise Player::Instance() could still hold a value
    // and the last check would say nothing about this scene.
    test::ResetGlobals();
    platform::Engine engine;
    GameSceneContext ctx{engine};
    BuildHeroAndHud(ctx);
    // The step gives the hero a chance to start. It must still be inactive afterwards, and with no
    // creation step run, no Player instance is registered.
    engine.Step(test::kFrame);
    EXPECT_FALSE(ctx.hero->activeSelf());
    EXPECT_EQ(Player::Instance(), nullptr) << "no creation step before the rest of the scene exists";
}

TEST(HeroAndHud, GameOverScreenKeepsTheReviveOfferAtChildOne) {
    HeroRig rig;
    auto& screen = rig.screen();
    SceneObject& o = screen.object();
    // Guards the two index reads below. The order of the children is part of the contract, so a
    // new child has to go after these two.
    ASSERT_GE(o.childCount(), 2);
    EXPECT_EQ(o.GetChild(0), screen.GameOverScreenObj);
    EXPECT_EQ(o.GetChild(1), screen.ReviveUI);
    EXPECT_FALSE(screen.GameOverScreenObj->activeSelf());
    EXPECT_FALSE(screen.ReviveUI->activeSelf());
    EXPECT_EQ(screen.UICanvasObj, rig.ctx.controlCanvas);
    for (auto* t : {screen.scoreText, screen.bestScoreText, screen.rewardText, screen.counDownText}) EXPECT_NE(t, nullptr);
}

TEST(HeroAndHud, LaidOutForAThumbOnAPhone) {
    HeroRig rig;
    std::vector<SceneObject*> screens{rig.ctx.controlCanvas, rig.ctx.popupCanvas};
    // The loops below check whatever they find and would pass on an empty canvas. The counts,
    // compared after the loops, prove that the controls were really visited.
    int buttons = 0, labels = 0, panels = 0;
    for (auto* root : screens) {
        // InTree also returns buttons on screens that are hidden at this point, so the revive and
        // game over buttons are measured without opening their screens.
        for (auto* b : InTree<platform::Button>(root)) {
            ++buttons;
            EXPECT_GE(b->object().GetComponent<platform::UIRect>()->size.y, ui::kMinTouchHeight) << b->object().name;
        }
        for (auto* t : InTree<platform::TextLabel>(root)) {
            ++labels;
            EXPECT_GE(t->fontSize, ui::kMinTextSize) << t->object().name;
        }
        for (auto* img : InTree<platform::Image>(root))
            if (img->object().name == "Panel") {
                ++panels;
                EXPECT_EQ(img->sprite, "sprites/ui/panel.svg");
                // A sliced image keeps its corners at their own size and stretches the middle, so
                // one sprite serves panels of different sizes.
                EXPECT_EQ(img->type, platform::ImageType::Sliced);
            }
    }
    EXPECT_EQ(buttons, 6);  // restart, menu, watch replay, share; revive by ad, no thanks
    EXPECT_GE(labels, 10);
    EXPECT_EQ(panels, 2);

    // Joystick rests bottom-centre, timer sits top-centre in big outlined text.
    auto& joy = rig.joy();
    Vec2 rest = joy.joystickOriginalPos;
    Vec2 canvas = rig.ctx.canvas->size();
    EXPECT_NEAR(rest.x, canvas.x / 2, 1e-3f);
    // Canvas y grows upwards. On a canvas 1000 units high the joystick has to rest below 250 and
    // the timer has to sit above 850.
    EXPECT_LT(rest.y, canvas.y / 4);
    auto* timer = rig.timer().timeText;
    EXPECT_GT(timer->object().position().y, canvas.y * 0.85f);
    EXPECT_NEAR(timer->object().position().x, canvas.x / 2, 1e-3f);
    EXPECT_GE(timer->fontSize, 90);
    EXPECT_TRUE(timer->outline);
}

TEST(HeroAndHud, TheTouchAreaUnderEverythingDrivesTheJoystick) {
    HeroRig rig;
    SceneObject* canvas = rig.ctx.controlCanvas;
    ASSERT_GT(canvas->childCount(), 0);
    auto* area = canvas->GetChild(0)->GetComponent<platform::PointerArea>();
    ASSERT_NE(area, nullptr) << "first child, so every other control is above it";
    EXPECT_TRUE(canvas->GetChild(0)->GetComponent<platform::UIRect>()->stretch);
    // The callbacks are called directly, which skips hit testing and tests only the link from the
    // area to the joystick. The drag goes 100 units straight up, so the whole speed of 4 must
    // appear in y.
    area->onPointerDown({300, 700});
    area->onDrag({300, 800});
    // The velocity is read only after a step, because the joystick's state reaches the body during
    // a frame.
    rig.engine.Step(test::kFrame);
    auto* body = rig.ctx.hero->GetComponent<platform::Rigidbody2D>();
    EXPECT_NEAR(body->velocity().y, 4, 1e-5f);
    area->onPointerUp({300, 800});
    rig.engine.Step(test::kFrame);
    // Compared exactly: letting go must stop the hero at once, with no coasting or leftover drift.
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
}

TEST(HeroAndHud, ReviveOfferButtons) {
    HeroRig rig;
    auto& screen = rig.screen();
    auto* ad = ButtonNamed(screen.ReviveUI, "ReviveAdButton");
    auto* no = ButtonNamed(screen.ReviveUI, "NoThanksButton");
    ASSERT_TRUE(ad && no);

    // A hit of 1000 is far more than the hero's health, so it ends the run and brings up the
    // revive offer.
    rig.player().PlayerTakeDamage(1000);
    ASSERT_TRUE(screen.ReviveUI->activeSelf());
    // No game manager yet: the tap does nothing, the offer stays.
    EXPECT_TRUE(ad->Click());
    EXPECT_TRUE(screen.ReviveUI->activeSelf());
    // With one, the tap asks it for the revive advertisement.
    auto* gm = rig.engine.CreateObject("GameManager")->AddComponent<GameManager>();
    ad->Click();
    EXPECT_EQ(gm->pendingReward, GameManager::RewardType::Revive);

    // Lets the countdown run for a while, so that the refusal interrupts a routine that is already
    // under way.
    rig.Run(2);
    EXPECT_TRUE(no->Click());
    EXPECT_TRUE(screen.GameOverScreenObj->activeSelf());
    EXPECT_FALSE(screen.ReviveUI->activeSelf());
    EXPECT_FALSE(rig.engine.IsRunning(screen.CountDownRoutine));
    // Gives a countdown that was not stopped time to run out. It would then end the run again and
    // log a second save, which the count of one would reveal.
    rig.Run(10);
    EXPECT_EQ(platform::Log::Count("Data Saved"), 1u) << "the countdown does not end the run a second time";
}

TEST(HeroAndHud, RestartAndMenuLoadTheirScenes) {
    struct Case { const char* button; int scene; };
    for (auto c : {Case{"RestartButton", kGameScene}, Case{"MenuButton", kMainMenuScene}}) {
        HeroRig rig;
        // No scene is expected to have index -1, so a click that loads nothing cannot match either
        // case.
        int built = -1;
        // The registered builders only record which scene was loaded, so the test does not depend
        // on what the real scenes contain.
        rig.engine.RegisterScene(kMainMenuScene, [&](platform::Engine&) { built = kMainMenuScene; });
        rig.engine.RegisterScene(kGameScene, [&](platform::Engine&) { built = kGameScene; });
        rig.player().PlayerTakeDamage(1000);
        // Refusing the revive opens the game over screen, which holds the two buttons under test.
        ButtonNamed(rig.screen().ReviveUI, "NoThanksButton")->Click();
        ASSERT_TRUE(ButtonNamed(rig.screen().GameOverScreenObj, c.button)->Click());
        rig.Run(1);
        EXPECT_EQ(built, c.scene) << c.button;
        // Time holds and the time scale are static and not part of a scene, so a hold left over
        // from the dead run would freeze the next scene as well.
        EXPECT_FALSE(platform::Time::holds().AnyHeld()) << "the run's holds went with its scene";
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    }
}

TEST(MainMenuScene, PlayLoadsTheGameWithTheSaveManagerCarried) {
    test::ResetGlobals();
    platform::Engine engine;
    engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
    bool gameBuilt = false;
    // The menu is the real one, but the game scene is a stub that only reports that it was
    // reached.
    engine.RegisterScene(kGameScene, [&](platform::Engine&) { gameBuilt = true; });
    engine.LoadSceneNow(kMainMenuScene);
    SaveManager* save = SaveManager::instance();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->reviveUpgradeCost, 1000);
    engine.Step(test::kFrame);
    platform::Button* play = nullptr;
    for (auto* b : engine.FindObjectsOfType<platform::Button>())
        if (b->object().name == "PlayButton") play = b;
    ASSERT_NE(play, nullptr);
    EXPECT_GE(play->object().GetComponent<platform::UIRect>()->size.y, ui::kMinTouchHeight);
    play->Click();
    // The load follows the click some frames later, so the loop waits up to 30 frames and stops as
    // soon as the scene is built.
    for (int i = 0; i < 30 && !gameBuilt; ++i) engine.Step(test::kFrame);
    EXPECT_TRUE(gameBuilt);
    EXPECT_EQ(engine.activeSceneIndex(), kGameScene);
    // The same pointer means no second manager took its place; the next check is needed because
    // equal pointers alone do not show that the object is still alive.
    EXPECT_EQ(SaveManager::instance(), save);
    EXPECT_FALSE(save->object().destroyed());
}

TEST(HeroContent, BrokenValuesNameFileAndKey) {
    struct Case { const char* text; const char* key; };
    const char* good = "[hero]\nmove_speed = 4.0\nmax_health = 100.0\n[camera]\northographic_size = 9.0\n"
                       "smooth_time = 0.15\n[prices]\ndamage = 100\ncooldown = 150\nhealth = 100\nmoving_speed = 120\n"
                       "gold_income = 200\nexp = 150\nluck = 250\nrevive = 1000\n";
    auto parse = [](const std::string& text) {
        auto f = platform::ContentFile::Parse(text, "content/hero.toml");
        return ParseHeroContent(f.root());
    };
    EXPECT_EQ(parse(good).prices.luck, 250);
    const Case cases[] = {
        {"revive = 1000\n", "prices.revive"},        // removed below
        {"move_speed = 4.0\n", "hero.move_speed"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        // The search text ends in a line break, so the whole line goes and the rest stays valid
        // TOML.
        text.erase(text.find(c.text), std::string(c.text).size());
        try {
            parse(text);
            ADD_FAILURE() << "accepted without " << c.key;
        } catch (const platform::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("content/hero.toml"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
    std::string negative = good;
    // 12 is the length of the text being replaced, so the line keeps its key and only the value
    // turns negative.
    negative.replace(negative.find("damage = 100"), 12, "damage = -5");
    EXPECT_THROW(parse(negative), platform::ContentError);

    // Values the physics or the gold counter cannot take.
    struct Bad { const char* from; const char* to; const char* expect; };
    // The whole message is compared, including line, key, limits and the value found. 1e30 is
    // finite and must meet the range rule, while nan and inf have a rule of their own. The luck
    // value still fits a 32-bit int, so it is the price limit that refuses it and not an overflow.
    const Bad bad[] = {
        {"move_speed = 4.0", "move_speed = 1e30", "content/hero.toml:2: key 'hero.move_speed': must be greater than 0 and at most 100, found 1e+30"},
        {"move_speed = 4.0", "move_speed = nan", "content/hero.toml:2: key 'hero.move_speed': must be a finite number, found nan"},
        {"max_health = 100.0", "max_health = inf", "content/hero.toml:3: key 'hero.max_health': must be a finite number, found inf"},
        {"smooth_time = 0.15", "smooth_time = -0.15", "content/hero.toml:6: key 'camera.smooth_time': must be greater than 0 and at most 60, found -0.15"},
        {"orthographic_size = 9.0", "orthographic_size = nan", "content/hero.toml:5: key 'camera.orthographic_size': must be a finite number, found nan"},
        {"luck = 250", "luck = 2000000000", "content/hero.toml:14: key 'prices.luck': must be between 1 and 10000000, found 2000000000"},
    };
    for (const auto& b : bad) {
        std::string text = good;
        text.replace(text.find(b.from), std::string(b.from).size(), b.to);
        try {
            parse(text);
            ADD_FAILURE() << "accepted: " << b.to;
        } catch (const platform::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), b.expect);
        }
    }
}

}  // namespace
}  // namespace hexfall

#include "enemies/FloatingNumberPool.h"
#include "game/PlayerHealth.h"
#include "meta/DamageNumberMode.h"
#include "platform/render/Presentation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "support/GameSceneRig.h"
#include "support/HeadlessVideo.h"
#include "tools/HeroVisibility.h"

namespace hexfall::test {
namespace {

// The hero's health reads at a glance: its bar draws over every sprite and damage number of the
// scene (spell effects included, pooled ones too), and below a third of the maximum a red vignette comes up,
// stronger as health falls, and goes again when health comes back.
TEST(HeroHealthAtAGlance, BarOverEveryEffectAndAVignetteWhenLow) {
    GameSceneRig rig;
    rig.Run(0.5f);  // the spell pools are filled
    auto* bar = rig.player().playerHealthBar;
    ASSERT_NE(bar, nullptr);
    // The order belongs to the bar's own canvas, and every sprite and world label below has to
    // stay under this one number.
    int barOrder = bar->object().GetComponent<platform::Canvas>()->sortOrder;
    size_t sprites = 0, labels = 0;
    // The argument includes inactive objects, so effects waiting in their pools are checked before
    // they are ever shown.
    for (auto* s : rig.engine.FindObjectsOfType<platform::SpriteRenderer>(true)) {
        ++sprites;
        EXPECT_LT(s->sortingOrder, barOrder) << s->object().name;
    }
    // The world's labels are the damage numbers.
    for (auto* l : rig.engine.FindObjectsOfType<platform::TextLabel>(true)) {
        // A label under a canvas is part of the interface and is ordered by that canvas, so only
        // labels in the world are compared.
        if (platform::Canvas::FindFor(l->object())) continue;
        ++labels;
        EXPECT_LT(l->sortingOrder, barOrder) << l->object().name;
    }
    // Lower bounds, so that the two loops cannot pass simply because the scene was empty.
    EXPECT_GT(sprites, 10u);
    EXPECT_GE(labels, 40u);

    auto* vignette = bar->lowHealthVignette;
    ASSERT_NE(vignette, nullptr);
    EXPECT_FALSE(vignette->raycastTarget) << "must never swallow the joystick's presses";
    float max = rig.player().playerMaxHealth;
    // The order of the rows matters. 0.3 lies just under a third and must show, 0.1 must be
    // stronger than it, and 0.6 comes last to prove that the vignette goes away again.
    const struct {
        float share;
        bool shown;
    } rows[] = {{1.0f, false}, {0.5f, false}, {0.3f, true}, {0.1f, true}, {0.6f, false}};
    float lastAlpha = 0;
    for (const auto& r : rows) {
        bar->SetHealth(max * r.share);
        EXPECT_EQ(vignette->object().activeSelf(), r.shown) << r.share;
        if (r.shown) {
            EXPECT_GT(vignette->color.a, lastAlpha) << "stronger as health falls";
            lastAlpha = vignette->color.a;
        }
    }
    // Through the real path: the hero is hit down to a fifth.
    rig.player().PlayerTakeDamage(rig.player().playerHealth - max * 0.2f);
    // The rows above only set the bar, not the hero. This hit takes all but a fifth of the
    // maximum: at 100 of 100 it is 80, which leaves 20 and is under a third.
    EXPECT_TRUE(vignette->object().activeSelf());
}

// The dim plate behind the clock never takes a press: a drag that starts on it moves the hero.
TEST(HeroHealthAtAGlance, ADragFromTheHudPlateMovesTheHero) {
    GameSceneRig rig;
    rig.Run(0.2f);
    auto* plate = rig.Named("HudPlate");
    ASSERT_NE(plate, nullptr);
    // The point is given as a fraction of the plate's size: the middle across and a fifth of the
    // way along its height.
    platform::Vec2 at = rig.input.PointOn(plate, {0.5f, 0.2f});
    rig.input.Mouse(SDL_MOUSEBUTTONDOWN, at);
    // The rig's points have y growing upwards, so taking 200 away is a drag down and the hero's y
    // velocity must be negative.
    rig.input.Mouse(SDL_MOUSEMOTION, {at.x, at.y - 200});
    rig.Run(0.1f);
    EXPECT_LT(rig.player().object().GetComponent<platform::Rigidbody2D>()->velocity().y, -1);
    rig.input.Mouse(SDL_MOUSEBUTTONUP, {at.x, at.y - 200});
}

// A swarm or an aura never hides the hero: it draws over every sprite of the field that is not
// its own (enemies, bosses, hazards and spell effects, pooled ones too), and the ring at its
// feet draws over all of them as well, under the hero.
TEST(HeroHealthAtAGlance, HeroAndItsRingOverTheCrowdAndEveryEffect) {
    GameSceneRig rig;
    rig.Run(0.5f);
    int hero = rig.player().playerSprite->sortingOrder;
    auto* ringObj = rig.player().object().FindChild("HeroRing");
    ASSERT_NE(ringObj, nullptr);
    auto* ring = ringObj->GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(ring, nullptr);
    // The loop below holds every other sprite under the ring, so with the ring under the hero they
    // are all under the hero too.
    EXPECT_LT(ring->sortingOrder, hero);
    // The boss arrow rides the screen's edge, never over the hero: it may draw above both.
    auto exempt = [&](const platform::SceneObject* o) {
        return o == &rig.player().object() || o == ringObj || o->name == "BossArrow";
    };
    size_t enemies = 0, others = 0;
    for (auto* s : rig.engine.FindObjectsOfType<platform::SpriteRenderer>(true)) {
        const auto* o = &s->object();
        if (exempt(o)) continue;
        // Climbs from the sprite's own object to the root, because a sprite may sit on a child of
        // the tagged enemy. The break counts each sprite once.
        for (const auto* p = o; p; p = p->parent())
            if (p->CompareTag("Enemy")) {
                ++enemies;
                break;
            }
        // Enemies are counted here as well, so others being greater than enemies proves that at
        // least one sprite of another kind was compared.
        ++others;
        EXPECT_LT(s->sortingOrder, ring->sortingOrder) << o->name;
    }
    EXPECT_GT(enemies, 0u);
    EXPECT_GT(others, enemies) << "the spell effects are among them";
}

// With every damage number on, hits all round the hero and right on it, frame after frame
// while it runs through them, leave the hero and its bar in plain view on the rendered frame.
TEST(HeroHealthAtAGlance, DamageNumbersKeepOffTheHeroAndItsBar) {
    // Comes before the presentation is created, so that its video starts on the dummy drivers and
    // needs no display.
    testsupport::UseDummyDrivers();
    // The setting is static, so the old value is kept here and written back once the frames are
    // done.
    const DamageNumberMode setting = DamageNumberSetting::mode;
    DamageNumberSetting::mode = DamageNumberMode::All;
    GameSceneRig rig;
    platform::PresentationConfig config;
    config.headless = true;
    platform::Presentation presentation(rig.engine, config);
    rig.Run(0.3f);
    // A drag to the right: the hero runs into the numbers ahead of it.
    Vec2 from = rig.input.PointOn(rig.Named("TouchArea"), {0.5f, 0.3f});
    // Press and drag arrive within the same frame, so the hero is already running when the first
    // numbers appear.
    rig.Frame([&] {
        rig.input.Mouse(SDL_MOUSEBUTTONDOWN, from);
        rig.input.Mouse(SDL_MOUSEMOTION, {from.x + 200, from.y});
    });
    auto* pool = FloatingNumberPool::Instance();
    const platform::Color red{1, 0.2f, 0.2f, 1};
    double worst = 1;
    size_t shown = 0;
    for (int frame = 0; frame < 24; ++frame) {
        // Read again on each frame, so the ring of hits moves along with the running hero.
        platform::Vec3 at = rig.player().object().position();
        // Seven columns from -1.5 to 1.5 and six rows from -1.5 to 1.0 make 42 hits a frame, 1008
        // over the 24 frames. The odd limits of 1.51 and 1.01 are there to include the last step.
        for (float dx = -1.5f; dx <= 1.51f; dx += 0.5f)
            for (float dy = -1.5f; dy <= 1.01f; dy += 0.5f) {
                // Each hit gets a new object, so no two numbers share the one they were raised
                // for.
                SceneObject* struck = rig.engine.CreateObject("Struck");
                struck->SetPosition({at.x + dx, at.y + dy, 0});
                pool->ShowHit(struck, float(1000 + frame), red);
            }
        rig.Frame();
        // Only every fourth frame is measured, at 3, 7, 11 and so on up to 23, which gives six
        // samples.
        if (frame % 4 != 3) continue;
        // Starts again at each sample, so the check after the loop sees the labels of the last one
        // and not a sum.
        shown = 0;
        for (auto* l : rig.engine.FindObjectsOfType<platform::TextLabel>(false))
            if (!platform::Canvas::FindFor(l->object())) ++shown;
        HeroVisibility seen = MeasureHeroVisibility(presentation, rig.player());
        // A share taken from a handful of pixels would mean nothing, so a frame without a properly
        // drawn hero stops the test.
        ASSERT_GT(seen.heroPixels, 1000u) << "the hero and its bar are drawn";
        // Keeps the poorest sample, so one bad frame cannot hide behind five good ones.
        worst = std::min(worst, seen.share());
    }
    rig.input.Mouse(SDL_MOUSEBUTTONUP, {from.x + 200, from.y});
    DamageNumberSetting::mode = setting;
    EXPECT_GT(rig.player().object().position().x, 1.0f) << "the hero ran";
    EXPECT_GT(shown, 100u) << "the numbers are up";
    EXPECT_GE(worst, 0.99) << "share of the hero's and its bar's pixels left uncovered";
}

}  // namespace
}  // namespace hexfall::test
