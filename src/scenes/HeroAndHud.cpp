// Scene 1, first part: the hero, the camera and ground, the control canvas (touch area,
// joystick, timer), and the game-over screen with its revive offer.
#include "game/CameraFollower.h"
#include "game/FollowUV.h"
#include "game/GameManager.h"
#include "game/GameOverScreen.h"
#include "game/RunEnd.h"
#include "platform/core/Log.h"
#include "platform/io/ShareFile.h"
#include "game/MovementJoystick.h"
#include "game/Player.h"
#include "game/PlayerHealth.h"
#include "game/MoveHint.h"
#include "enemies/BossBar.h"

#include "game/RunStats.h"
#include "game/TimerController.h"
#include "meta/SaveManager.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TiledRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/Slider.h"
#include "scenes/GameScene.h"
#include "scenes/HeroAndHud.h"
#include "online/Leaderboard.h"
#include "scenes/NameEntry.h"
#include "scenes/RunSubmission.h"
#include "game/RunSetup.h"
#include "scenes/HeroContent.h"
#include "scenes/HordeContent.h"
#include "scenes/EnemyContent.h"
#include "game/RunMode.h"
#include "scenes/LevelUpPanels.h"
#include "scenes/MainMenuScene.h"
#include "scenes/UiKit.h"

namespace hexfall {
using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {

// Canvas units from the top centre of the safe area: the row of the kill and gold tally, under
// the clock and clear of the buttons beside it (their row ends 75 under its centre line).
constexpr float kHudTallyY = kHudRowY - 115;
constexpr float kHudTallyWidth = 720;

platform::AnimationClip FramesClip(const char* name, float length, std::initializer_list<const char*> frames) {
    platform::AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = true;
    for (auto* f : frames) c.frames.push_back(f);
    return c;
}

platform::CircleCollider2D* TriggerCircle(SceneObject* o, float radius) {
    auto* c = o->AddComponent<platform::CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = true;
    return c;
}

SceneObject* BuildHero(GameSceneContext& ctx, const HeroContent& content) {
    auto& e = ctx.engine;
    auto* hero = e.CreateObject("Hero");
    // Off until the game manager brings it on at its first frame: by then every part of the
    // scene (the spell manager above all) exists for the hero's creation step to find.
    hero->SetActive(false);
    hero->tag = "Player";
    hero->layer = kPlayerLayer;

    auto* body = hero->AddComponent<platform::Rigidbody2D>();
    body->bodyType = platform::BodyType::Dynamic;
    body->fixedRotation = true;
    body->gravityScale = 0;
    // The hero's own body is a trigger: enemies crowd round it without shoving it about,
    // and contacts with it are still reported.
    TriggerCircle(hero, kHeroBodyRadius);

    auto* sprite = hero->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "sprites/hero/hero_idle_0.svg";
    sprite->size = {1.25f, 1.25f};  // 80 SVG units
    sprite->sortingOrder = kHeroOrder;
    auto* anim = hero->AddComponent<platform::Animator>();
    anim->AddClip(FramesClip("idle", 0.8f, {"sprites/hero/hero_idle_0.svg", "sprites/hero/hero_idle_1.svg"}));
    anim->AddClip(FramesClip("run", 0.48f,
                             {"sprites/hero/hero_run_0.svg", "sprites/hero/hero_run_1.svg",
                              "sprites/hero/hero_run_2.svg", "sprites/hero/hero_run_3.svg"}));
    anim->AddTransition({"idle", "run", "isRunning", true});
    anim->AddTransition({"run", "idle", "isRunning", false});
    anim->defaultClip = "idle";

    // A ring at the hero's feet, over the crowd: where the hero stands reads at a glance.
    auto* ring = e.CreateObject("HeroRing", hero);
    ring->SetLocalPosition({0, -0.52f, 0});  // the feet: 33 of the 80 SVG units below the centre
    auto* ringSprite = ring->AddComponent<platform::SpriteRenderer>();
    ringSprite->sprite = "sprites/hero/hero_ring.svg";
    ringSprite->size = {1.75f, 0.75f};
    ringSprite->sortingOrder = kHeroRingOrder;

    // Enemies attack through this trigger. Their attack reach is 2.0, so an enemy touching it
    // (0.9 plus the enemy's own radius) is always within reach: the enemy loader refuses radii
    // that would put the first touch farther out.
    auto* melee = e.CreateObject("MeleeCollider", hero);
    melee->tag = "MeleeCollider";
    melee->layer = kPlayerLayer;
    TriggerCircle(melee, kMeleeRadius);

    // Flower projectiles hit this one.
    auto* ranged = e.CreateObject("RangedCollider", hero);
    ranged->tag = "RangedCollider";
    ranged->layer = kPlayerLayer;
    TriggerCircle(ranged, kRangedRadius);

    ctx.auraAnchor = e.CreateObject("AuraAnchor", hero);

    auto* player = hero->AddComponent<Player>();
    player->playerMovSpeed = content.playerMovSpeed;
    player->playerMaxHealth = content.playerMaxHealth;
    player->playerSprite = sprite;
    player->playerAnimator = anim;

    // The health bar rides under the hero, in world units, wide enough to read on a phone and
    // drawn over everything on the field; damage numbers keep off it (FloatingNumber).
    auto* barObj = e.CreateObject("HealthBar", hero);
    barObj->SetLocalPosition({0, -0.95f, 0});
    auto* barCanvas = barObj->AddComponent<platform::Canvas>();
    barCanvas->worldSpace = true;
    barCanvas->worldScale = 0.015f;
    barCanvas->sortOrder = kHeroHealthBarOrder;
    barCanvas->referenceSize = {120, 18};
    auto* back = ui::Stretch(e, "Back", barObj);
    ui::Picture(back, "sprites/ui/health_bar_back.svg", platform::ImageType::Sliced)->sliceBorder = 16;
    auto* fillObj = ui::Stretch(e, "Fill", barObj);
    auto* fill = ui::Picture(fillObj, "sprites/ui/health_bar_fill.svg", platform::ImageType::Filled);
    auto* slider = barObj->AddComponent<platform::Slider>();
    slider->interactable = false;
    slider->fill = fill;
    auto* health = barObj->AddComponent<PlayerHealth>();
    health->playerSlider = slider;
    health->fill = fill;
    player->playerHealthBar = health;

    ctx.hero = hero;
    ctx.player = player;
    return hero;
}

void BuildCameraAndGround(GameSceneContext& ctx, const HeroContent& content) {
    auto& e = ctx.engine;
    auto* camObj = e.CreateObject("Main Camera");
    camObj->SetActive(false);  // the follower measures its offset at creation: target first
    camObj->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<platform::Camera>();
    cam->orthographicSize = content.orthographicSize;
    if (CurrentRunMode() == RunMode::Horde) cam->orthographicSize = HordeContent::Load(EnemyContent::Load()).orthographicSize;
    auto* follow = camObj->AddComponent<CameraFollower>();
    follow->target = ctx.hero;
    follow->smoothTime = content.smoothTime;

    // The ground rides with the camera and scrolls its texture at half the hero's pace.
    // One texture repeat is 8 world units (the tile's 512 SVG units), the whole 64.
    auto* ground = e.CreateObject("Ground", camObj);
    ground->SetLocalPosition({0, 0, 10});
    ground->SetLocalScale({8, 8, 1});
    auto* tiles = ground->AddComponent<platform::TiledRenderer>();
    tiles->sprite = "sprites/world/ground_tile.svg";
    tiles->size = {8, 8};
    tiles->tileSize = {1, 1};
    ground->AddComponent<FollowUV>();

    camObj->SetActive(true);
    ctx.camera = camObj;
}

void BuildControls(GameSceneContext& ctx) {
    auto& e = ctx.engine;
    auto* canvasObj = e.CreateObject("ControlCanvas");
    auto* canvas = canvasObj->AddComponent<platform::Canvas>();
    canvas->sortOrder = 0;
    ctx.controlCanvas = canvasObj;
    ctx.canvas = canvas;

    // First child, so every other control lies above it.
    auto* touch = ui::Stretch(e, "TouchArea", canvasObj);
    auto* area = touch->AddComponent<platform::PointerArea>();

    // Low health: red edges over the world, under the controls; never takes a press.
    auto* vignetteObj = ui::Stretch(e, "LowHealthVignette", canvasObj);
    auto* vignette = ui::Picture(vignetteObj, "sprites/ui/low_health_vignette.svg");
    vignette->raycastTarget = false;
    vignetteObj->SetActive(false);
    if (ctx.player && ctx.player->playerHealthBar) ctx.player->playerHealthBar->lowHealthVignette = vignette;

    Vec2 rest{0, kJoystickRestHeight};
    auto* bg = ui::Rect(e, "JoystickBG", canvasObj, {0.5f, 0}, rest, {kJoystickSize, kJoystickSize});
    ui::Picture(bg, "sprites/ui/joystick_bg.svg");
    auto* ring = ui::Rect(e, "JoystickRing", canvasObj, {0.5f, 0}, rest, {kJoystickSize, kJoystickSize});
    ui::Picture(ring, "sprites/ui/joystick_ring.svg");
    auto* knob = ui::Rect(e, "JoystickKnob", canvasObj, {0.5f, 0}, rest, {kJoystickSize * 0.5f, kJoystickSize * 0.5f});
    ui::Picture(knob, "sprites/ui/joystick_knob.svg");

    // Dim plates behind the clock and, in the row under it, the tally: damage numbers drifting
    // under them stay plainly apart from the counts. The clock's stops short of the buttons at
    // its right; the tally's is as wide as six-digit counts need. Never press targets, so drags
    // still start on them.
    const platform::Color plateColor{0.05f, 0.03f, 0.1f, 0.65f};
    auto* plate = ui::Rect(e, "HudPlate", canvasObj, {0.5f, 1}, {0, kHudRowY}, {390, 150});
    plate->GetComponent<platform::UIRect>()->respectSafeArea = true;
    ui::Picture(plate, "")->color = plateColor;
    auto* tallyPlate = ui::Rect(e, "TallyPlate", canvasObj, {0.5f, 1}, {0, kHudTallyY}, {kHudTallyWidth + 20, 80});
    tallyPlate->GetComponent<platform::UIRect>()->respectSafeArea = true;
    ui::Picture(tallyPlate, "")->color = plateColor;

    // Centred under the XP bar; narrow enough to leave the right of the row to the buttons.
    auto* timerObj = ui::Rect(e, "TimerText", canvasObj, {0.5f, 1}, {0, kHudRowY}, {380, 130});
    timerObj->GetComponent<platform::UIRect>()->respectSafeArea = true;
    auto* timerText = ui::Label(timerObj, "00:00", 96);
    timerText->outlineWidth = 7;

    // Created after the canvas, so its first frame reads the laid-out resting place.
    auto* joyObj = e.CreateObject(MovementJoystick::kObjectName);
    auto* joy = joyObj->AddComponent<MovementJoystick>();
    joy->joystick = knob;
    joy->joystickBG = bg;
    joy->joystickCircle = ring;
    joy->playerSprite = ctx.hero;
    area->onPointerDown = [joy](Vec2 p) { joy->PointerDown(p); };
    // First run only: how to move, just above the joystick, until the first drag.
    auto* hintObj = ui::Rect(e, "MoveHint", canvasObj, {0.5f, 0}, {0, kJoystickRestHeight + kJoystickSize * 0.5f + 90},
                             {1000, 90});
    ui::Label(hintObj, "Drag anywhere to move", 60);
    auto* hint = hintObj->AddComponent<MoveHint>();
    area->onDrag = [joy, hint](Vec2 p) {
        joy->Drag(p);
        hint->Dismiss();
    };
    area->onPointerUp = [joy](Vec2) { joy->PointerUp(); };
    ctx.player->UICanvasObj = canvasObj;

    auto* timer = e.CreateObject(TimerController::kObjectName)->AddComponent<TimerController>();
    timer->timeText = timerText;

    // Boss bar under the timer row, shown while a boss is alive; its arrow lives in the world.
    auto* bossBarObj = ui::Rect(e, "BossBar", canvasObj, {0.5f, 1}, {0, kHudRowY - 230}, {880, 130});
    bossBarObj->GetComponent<platform::UIRect>()->respectSafeArea = true;
    auto* bossName = ui::Label(ui::Rect(e, "Name", bossBarObj, {0.5f, 1}, {0, -30}, {880, 60}), "", 52);
    bossName->color = {1.0f, 0.62f, 0.94f, 1};
    auto* bossBack = ui::Picture(ui::Rect(e, "Back", bossBarObj, {0.5f, 0}, {0, 30}, {860, 56}),
                                 "sprites/ui/health_bar_back.svg", platform::ImageType::Sliced);
    bossBack->sliceBorder = 16;
    auto* bossFill = ui::Picture(ui::Rect(e, "Fill", bossBarObj, {0.5f, 0}, {0, 30}, {860, 56}),
                                 "sprites/ui/health_bar_fill.svg", platform::ImageType::Filled);
    auto* arrowObj = e.CreateObject("BossArrow");
    auto* arrowSprite = arrowObj->AddComponent<platform::SpriteRenderer>();
    arrowSprite->sprite = "sprites/ui/boss_arrow.svg";
    arrowSprite->size = {1.1f, 1.1f};
    arrowSprite->sortingOrder = kHeroHealthBarOrder - 1;  // over the effects, the crowd and the numbers
    arrowObj->SetActive(false);
    bossBarObj->SetActive(false);
    auto* bossBar = e.CreateObject("BossBarDriver")->AddComponent<BossBar>();
    bossBar->bar = bossBarObj;
    bossBar->nameText = bossName;
    bossBar->fill = bossFill;
    bossBar->arrow = arrowObj;

    // Under the clock, below the buttons' row: kills on the left, the gold earned so far on the
    // right, each with room for six digits.
    auto* tally = ui::Rect(e, "RunTally", canvasObj, {0.5f, 1}, {0, kHudTallyY}, {kHudTallyWidth, 70});
    tally->GetComponent<platform::UIRect>()->respectSafeArea = true;
    auto* killsCaption = ui::Label(ui::Rect(e, "KillsCaption", tally, {0, 0.5f}, {65, 0}, {130, 70}), "Kills", 48,
                                   {0.85f, 0.85f, 0.92f, 1});
    killsCaption->alignment = platform::TextAlign::Right;
    auto* kills = ui::Label(ui::Rect(e, "Kills", tally, {0, 0.5f}, {255, 0}, {230, 70}), "0", 52);
    kills->alignment = platform::TextAlign::Left;
    ui::Picture(ui::Rect(e, "Coin", tally, {0, 0.5f}, {430, 0}, {60, 60}), "sprites/icons/coin.svg")->preserveAspect = true;
    auto* gold = ui::Label(ui::Rect(e, "Gold", tally, {0, 0.5f}, {590, 0}, {230, 70}), "0", 52, {1.0f, 0.84f, 0.25f, 1});
    gold->alignment = platform::TextAlign::Left;
    auto* stats = e.CreateObject(RunStats::kObjectName)->AddComponent<RunStats>();
    stats->killsText = kills;
    stats->goldText = gold;
}

SceneObject* Backdrop(platform::Engine& e, SceneObject* parent) {
    auto* dim = ui::Stretch(e, "Backdrop", parent);
    auto* img = ui::Picture(dim, "");
    img->color = {0, 0, 0, 0.65f};
    img->raycastTarget = true;  // nothing under the panel takes presses
    return dim;
}

void BuildGameOverScreen(GameSceneContext& ctx) {
    auto& e = ctx.engine;
    if (!ctx.popupCanvas) {
        ctx.popupCanvas = e.CreateObject("PopupCanvas");
        ctx.popupCanvas->AddComponent<platform::Canvas>()->sortOrder = 10;
    }
    auto* screenObj = ui::Stretch(e, GameOverScreen::kObjectName, ctx.popupCanvas);
    screenObj->SetActive(false);  // its creation step takes the timer and the save manager
    auto* screen = screenObj->AddComponent<GameOverScreen>();
    screen->UICanvasObj = ctx.controlCanvas;
    const Color gold{1.0f, 0.84f, 0.25f, 1};
    const Color dimText{0.85f, 0.85f, 0.92f, 1};

    // Child 0: the game-over panel.
    auto* over = ui::Stretch(e, "GameOverPanel", screenObj);
    Backdrop(e, over);
    // The panel's height follows the summary (the screen sets it), so no gap opens above the buttons.
    auto* op = ui::Rect(e, "Panel", over, {0.5f, 0.5f}, {0, 0}, {960, 1360});
    ui::Picture(op, "sprites/ui/panel.svg", platform::ImageType::Sliced);
    ui::Label(ui::Rect(e, "Title", op, {0.5f, 1}, {0, -110}, {840, 140}), "GAME OVER", 104);
    ui::Label(ui::Rect(e, "TimeCaption", op, {0.5f, 1}, {0, -220}, {840, 70}), "Time survived", 52, dimText);
    auto* score = ui::Label(ui::Rect(e, "Score", op, {0.5f, 1}, {0, -310}, {840, 130}), "00:00", 112);
    auto* bestCaption = ui::Label(ui::Rect(e, "BestCaption", op, {0.5f, 1}, {0, -420}, {840, 70}), "Best time", 52, dimText);
    auto* best = ui::Label(ui::Rect(e, "BestScore", op, {0.5f, 1}, {0, -495}, {840, 80}), "00:00", 64);
    auto* summary = ui::Label(ui::Rect(e, "Summary", op, {0.5f, 1}, {0, -590}, {840, 70}), "", 48);
    auto* goldRow = ui::Rect(e, "GoldRow", op, {0.5f, 1}, {0, -690}, {840, 120});
    ui::Picture(ui::Rect(e, "Coin", goldRow, {0.5f, 0.5f}, {-170, 0}, {100, 100}), "sprites/icons/coin.svg")->preserveAspect = true;
    auto* reward = ui::Label(ui::Rect(e, "Reward", goldRow, {0.5f, 0.5f}, {60, 0}, {360, 120}), "0", 84, gold);
    reward->alignment = platform::TextAlign::Left;
    auto* damageCaption = ui::Rect(e, "DamageCaption", op, {0.5f, 1}, {0, -790}, {840, 60});
    ui::Label(damageCaption, "Damage by spell", 48, dimText);
    for (int i = 0; i < GameOverScreen::kDamageLines; ++i) {
        float y = -850.0f - float(i) * GameOverScreen::kDamageLineStep;
        // Sized so the longest spell name fits beside "999.9k  100%" without touching it.
        auto* line = ui::Rect(e, "DamageLine", op, {0.5f, 1}, {0, y}, {900, 56});
        auto* name = ui::Label(ui::Rect(e, "Name", line, {0, 0.5f}, {235, 0}, {470, 56}), "", 48);
        name->alignment = platform::TextAlign::Left;
        auto* value = ui::Label(ui::Rect(e, "Value", line, {1, 0.5f}, {-200, 0}, {400, 56}), "", 48, dimText);
        value->alignment = platform::TextAlign::Right;
        screen->damageLines.push_back({line, name, value});
    }
    screen->panel = op;
    screen->bestCaptionText = bestCaption;
    screen->summaryText = summary;
    screen->damageCaption = damageCaption;
    screen->goldRow = goldRow;
    auto* restart = ui::TextButton(e, "RestartButton", op, {0.5f, 0}, {0, 330}, {700, 180},
                                   "sprites/ui/button_primary.svg", "RESTART", 68);
    auto* menu = ui::TextButton(e, "MenuButton", op, {0.5f, 0}, {0, 140}, {700, 160},
                                "sprites/ui/button_secondary.svg", "MENU", 60);
    // The run's replay: these act at once (the run is over and recorded), not as its intents.
    // With a leaderboard, SUBMIT joins them in the row.
    const bool online = Leaderboard::Active() != nullptr;
    auto* watch = online ? ui::TextButton(e, "WatchReplayButton", op, {0.5f, 0}, {-235, 505}, {430, 140},
                                          "sprites/ui/button_secondary.svg", "WATCH REPLAY", 42)
                         : ui::TextButton(e, "WatchReplayButton", op, {0.5f, 0}, {-200, 505}, {520, 140},
                                          "sprites/ui/button_secondary.svg", "WATCH REPLAY", 48);
    auto* share = online ? ui::TextButton(e, "ShareReplayButton", op, {0.5f, 0}, {100, 505}, {220, 140},
                                          "sprites/ui/button_secondary.svg", "SHARE", 48)
                         : ui::TextButton(e, "ShareReplayButton", op, {0.5f, 0}, {270, 505}, {380, 140},
                                          "sprites/ui/button_secondary.svg", "SHARE", 48);
    auto* note = ui::Label(ui::Rect(e, "ReplayNote", op, {0.5f, 0}, {0, 610}, {900, 56}), "", 48, dimText);
    watch->namedControl = false;
    share->namedControl = false;
    watch->AddListener([note] {
        if (RunEnd::lastReplayPath.empty()) note->text = "This run's replay was not kept";
        else if (std::string why = RunEnd::Watch(RunEnd::lastReplayPath); !why.empty()) note->text = why;
    });
    share->AddListener([note] {
        if (RunEnd::lastReplayPath.empty()) {
            note->text = "This run's replay was not kept";
            return;
        }
        auto shared = platform::ShareFile(RunEnd::lastReplayPath);
        note->text = shared ? "Copied to " + shared.value() : "Could not share it";
        if (!shared) platform::Log::Warning("share: " + shared.error());
    });
    screen->replayNote = note;
    if (online) {
        auto* submit = ui::TextButton(e, "SubmitRunButton", op, {0.5f, 0}, {345, 505}, {250, 140},
                                      "sprites/ui/button_primary.svg", "SUBMIT", 48);
        submit->namedControl = false;
        auto* submission = submit->object().AddComponent<RunSubmission>();
        submission->replayPath = [] { return RunEnd::lastReplayPath; };
        submission->note = note;
        submission->caption = submit->object().GetChild(0)->GetComponent<platform::TextLabel>();
        // On top of the game-over panel: made after it.
        NameEntry* nameEntry = BuildNameEntry(e, ctx.popupCanvas);
        nameEntry->closesOnEscape = true;
        submission->nameEntry = nameEntry;
        submit->AddListener([submission] { submission->Submit(); });
    }
    restart->AddListener([screen] { screen->RestartGame(); });
    menu->AddListener([screen] { screen->QuitGame(); });
    over->SetActive(false);

    // Child 1: the revive offer (a revive hides the child at this index).
    auto* revive = ui::Stretch(e, "RevivePanel", screenObj);
    Backdrop(e, revive);
    auto* rp = ui::Rect(e, "Panel", revive, {0.5f, 0.5f}, {0, 0}, {920, 1200});
    ui::Picture(rp, "sprites/ui/panel.svg", platform::ImageType::Sliced);
    ui::Label(ui::Rect(e, "Title", rp, {0.5f, 1}, {0, -130}, {840, 150}), "REVIVE?", 120);
    auto* count = ui::Label(ui::Rect(e, "CountDown", rp, {0.5f, 1}, {0, -400}, {400, 300}), "9", 240, gold);
    count->outlineWidth = 8;
    auto* ad = ui::TextButton(e, "ReviveAdButton", rp, {0.5f, 0}, {0, 330}, {840, 190},
                              "sprites/ui/button_primary.svg", "WATCH AD TO REVIVE", 52);
    ad->object().GetChild(0)->GetComponent<platform::UIRect>()->marginLeft = 130;  // room for the icon
    ui::Picture(ui::Rect(e, "AdIcon", &ad->object(), {0, 0.5f}, {90, 0}, {96, 96}), "sprites/icons/ad_video.svg")->preserveAspect = true;
    auto* noThanks = ui::TextButton(e, "NoThanksButton", rp, {0.5f, 0}, {0, 130}, {600, 150},
                                    "sprites/ui/button_secondary.svg", "NO THANKS", 56);
    // The game manager is looked up at click time: it is built later in the scene.
    ad->AddListener([] {
        if (auto* gm = GameManager::instance()) gm->ReviveAD();
    });
    noThanks->AddListener([screen] {
        screen->StopCountDown();
        screen->ShowGameOverUI();
    });
    revive->SetActive(false);

    screen->GameOverScreenObj = over;
    screen->ReviveUI = revive;
    screen->scoreText = score;
    screen->bestScoreText = best;
    screen->rewardText = reward;
    screen->counDownText = count;
    screenObj->SetActive(true);
}

}  // namespace

void BuildHeroAndHud(GameSceneContext& ctx) {
    HeroContent content = LoadHeroContent();
    platform::LayerMask::DefineLayer(kEnemyLayer, "Enemy");
    platform::LayerMask::DefineLayer(kPlayerLayer, "Player");
    // Started straight into the game (no menu before): bring a save manager along.
    if (!SaveManager::instance()) CreateSaveManager(ctx.engine, LoadShopPrices());
    // Before the hero and the spells read the levels.
    SaveManager::instance()->ApplyShopLevels(CurrentRunSetup().shopLevelsApplied);

    BuildHero(ctx, content);
    BuildCameraAndGround(ctx, content);
    BuildControls(ctx);
    BuildGameOverScreen(ctx);
}

}  // namespace hexfall
