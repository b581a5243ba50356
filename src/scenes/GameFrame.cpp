// The frame of the game scene: the game manager with its notices and the revive blast, the ad
// service on the simulated mediation, the analytics start-up, and the pause menu.
#include "ads/AdManager.h"
#include "ads/AdsContent.h"
#include "ads/AnalyticsStartup.h"
#include "game/GameManager.h"
#include "game/PauseMenu.h"
#include "enemies/Revive.h"
#include "platform/ads/SimulatedMediation.h"
#include "spells/SpellManager.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScene.h"
#include "scenes/LevelUpPanels.h"
#include "scenes/MenuKit.h"
#include "scenes/OptionsPanel.h"
#include "progression/LevelSystem.h"
#include "progression/SkillTreeUI.h"
#include "progression/SpellButton.h"
#include "progression/SpellUpgradeButton.h"

namespace hexfall {
using platform::Vec2;
using namespace menu;

namespace {

// Builds a message panel that stays hidden until its holder activates it; `BuildGameFrame` makes
// two and hands them to the game manager. The text stretches over the 900-wide panel less 60 on
// each side, so a line has 780 to fill before it wraps.
platform::SceneObject* Notice(platform::Engine& e, platform::SceneObject* canvas, const std::string& name,
                              const std::string& text) {
    auto* o = Rect(e, name, canvas, {0.5f, 0.5f}, {0, 300}, {900, 280});
    Panel(o);
    auto* textObj = Stretch(e, "Text", o);
    auto* textRect = textObj->GetComponent<platform::UIRect>();
    textRect->marginLeft = textRect->marginRight = 60;  // clear of the panel's rim
    auto* label = Label(textObj, text, 56);
    label->wrap = true;
    o->SetActive(false);
    return o;
}

// The root stays bare: ring, particles and the `Revive` behaviour all sit on one child, and
// `Revive` gets a direct pointer to the particle system beside it. The builder holds the engine by
// reference, so the engine must outlive any use of the builder.
platform::SceneObject* ReviveBlastTemplate(platform::Engine& e) {
    return e.CreateTemplate("ReviveBlast", [&e](platform::SceneObject& root) {
        auto* blast = e.CreateObject("Revive", &root);
        auto* ring = blast->AddComponent<platform::SpriteRenderer>();
        ring->sprite = "sprites/fx/revive_ring.svg";
        ring->size = {6, 6};
        ring->sortingOrder = 40;
        auto* ps = blast->AddComponent<platform::ParticleSystem>();
        ps->sprite = "sprites/fx/revive_ring.svg";
        ps->duration = 0.6f;
        ps->loop = false;
        // The burst comes on top of the steady rate: 24 at once plus 30 per second over 0.6 s,
        // about 18 more, gives some 42 particles. One emitted at the very end can live another 0.9
        // s, so the effect may show for up to 1.5 s.
        ps->burstCount = 24;
        ps->emissionRate = 30;
        ps->lifetimeMin = 0.5f;
        ps->lifetimeMax = 0.9f;
        ps->speedMin = 4;
        ps->speedMax = 9;
        ps->sizeStart = 1.2f;
        ps->sizeEnd = 0.2f;
        ps->colorStart = {0.75f, 0.95f, 1, 1};
        ps->colorEnd = {0.4f, 0.6f, 1, 0};
        ps->shapeRadius = 0.5f;
        ps->stopAction = platform::ParticleStopAction::Callback;
        auto* revive = blast->AddComponent<Revive>();
        revive->Explosion = ps;
    });
}

// Used when the context brings no skill tree panel. "Panel" has to stay the first child of the
// returned object, because `BuildGameFrame` hangs the BACK button on `GetChild(0)`.
platform::SceneObject* PlaceholderSkillTree(platform::Engine& e, platform::SceneObject* canvas) {
    auto* o = Stretch(e, "SkillTreePanel", canvas);
    auto* panel = Rect(e, "Panel", o, {0.5f, 0.5f}, {0, 0}, {960, 1400});
    Panel(panel);
    LabelRect(e, "Title", panel, {0.5f, 1}, {0, -110}, {700, 110}, "SKILL TREE", 80);
    o->SetActive(false);
    return o;
}

}  // namespace

// Wires the game manager, the ad service and the pause menu to each other and to what earlier
// builders left in the context. Each of the three objects is created inactive, filled in, and
// activated only in the last lines, so no behaviour starts with half its fields set. The spell
// buttons and the level system are found by searching the scene, so they must be built before this
// runs; otherwise their links are skipped without an error. A missing popup canvas, control canvas
// or skill tree panel is made here and written back to the context.
void BuildGameFrame(GameSceneContext& ctx) {
    auto& e = ctx.engine;
    AdsContent ads = LoadAdsContent();

    platform::SceneObject* popup = ctx.popupCanvas;
    if (!popup) {
        popup = e.CreateObject("PopupCanvas");
        popup->AddComponent<platform::Canvas>()->sortOrder = 10;
        ctx.popupCanvas = popup;
    }
    auto* noticeCanvas = e.CreateObject("NoticeCanvas");
    // Order 30 against the 10 of a popup canvas made here keeps a notice visible while a popup is
    // open.
    noticeCanvas->AddComponent<platform::Canvas>()->sortOrder = 30;

    // Game manager.
    auto* gmObj = e.CreateObject("GameManager");
    gmObj->SetActive(false);
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->playerRef = ctx.hero;
    // May still be null here; the pause menu part below sets it again when it has to make the
    // control canvas itself.
    gm->UICanvasObj = ctx.controlCanvas;
    gm->NoADUI = Notice(e, noticeCanvas, "NoADUI", "No advertisement available right now");
    gm->NoADNetworkUI = Notice(e, noticeCanvas, "NoADNetworkUI", "No internet connection");
    gm->reviveSpell = ReviveBlastTemplate(e);
    gm->enemyLayer = platform::LayerMask::GetMask("Enemy");
    // The search includes inactive objects, since the offers may be hidden while the scene is
    // built. The action keeps a raw pointer to the button it is paired with, so it may run only
    // while that button exists.
    if (auto* offers = e.FindObjectOfType<SpellButton>(true)) gm->rerollReward = {offers, [offers] { offers->Reroll(); }};
    // Inside this `if`, `popup` is the upgrade button and hides the canvas of the same name; after
    // it, `popup` means the canvas again.
    if (auto* popup = e.FindObjectOfType<SpellUpgradeButton>(true))
        gm->doubleLevelReward = {popup, [popup] { popup->ClickUpgradeLv2(); }};
    // Looks the spell manager up when called, not now, so it need not exist yet; without one the
    // restart leaves spells alone.
    gm->restartSpells = [] {
        if (SpellManager* spells = SpellManager::Instance()) spells->ResetSkills();
    };

    // Ad service on the simulated mediation.
    auto* adObj = e.CreateObject("AdManager");
    adObj->SetActive(false);
    auto* mediation = adObj->AddComponent<platform::SimulatedMediation>();
    mediation->Configure(ads.simulation);
    auto* adManager = adObj->AddComponent<AdManager>();
    // An earned reward travels from the ad service to the game manager's `GiveAdReward`. The
    // manager is looked up at each call instead of captured, so a callback that arrives when there
    // is none does nothing.
    adManager->onRewardEarned = [] {
        if (auto* manager = GameManager::instance()) manager->GiveAdReward();
    };
    adManager->onNoAdToShow = [] {
        if (auto* manager = GameManager::instance()) manager->NoAdsToShow();
    };
    adManager->mediation = mediation;
    adManager->sdkKey = ads.account.sdkKey;
    adManager->interAdID = ads.account.interAdID;
    adManager->bannerinterAdID = ads.account.bannerinterAdID;
    adManager->rewardAdID = ads.account.rewardAdID;

    e.CreateObject("AnalyticsStartup")->AddComponent<AnalyticsStartup>();

    // Pause menu: pause and skill tree buttons on the controls, the panel above them.
    auto* pauseObj = e.CreateObject("PauseMenu");
    pauseObj->SetActive(false);
    auto* pause = pauseObj->AddComponent<PauseMenu>();
    platform::SceneObject* controls = ctx.controlCanvas;
    if (!controls) {
        controls = e.CreateObject("ControlCanvas");
        controls->AddComponent<platform::Canvas>();
        ctx.controlCanvas = controls;
        // The manager was given the null canvas above, so it needs the new one as well as the
        // context.
        gm->UICanvasObj = controls;
    }
    // Top right, in the row under the XP bar, beside the timer.
    auto* pauseButton = IconButton(e, "PauseButton", controls, {1, 1}, {-100, kHudRowY}, kHudButton,
                                   "sprites/icons/pause.svg");
    pauseButton->object().GetComponent<platform::UIRect>()->respectSafeArea = true;
    // One button width plus 20 further left than the pause button, which leaves a gap of 20
    // between them whatever `kHudButton` is.
    auto* treeButton = IconButton(e, "SkillTreeButton", controls, {1, 1}, {-100 - kHudButton - 20, kHudRowY}, kHudButton,
                                  "sprites/icons/skill_tree.svg");
    treeButton->object().GetComponent<platform::UIRect>()->respectSafeArea = true;
    // The level system locks this button while its resume ramp runs; the tree shows it again
    // when it closes.
    if (auto* levels = e.FindObjectOfType<LevelSystem>(true)) levels->skillTreeButton = treeButton;
    if (ctx.skillTree) ctx.skillTree->skillTreeButton = &treeButton->object();

    auto* pausePanel = Stretch(e, "PauseMenuUI", popup);
    Picture(pausePanel, "")->color = {0, 0, 0, 0.55f};
    auto* panel = Rect(e, "Panel", pausePanel, {0.5f, 0.5f}, {0, 0}, {860, 1200});
    Panel(panel);
    LabelRect(e, "Title", panel, {0.5f, 1}, {0, -120}, {700, 120}, "PAUSED", 88);
    // Offsets are from the panel's centre. RESUME is 170 high at 200, so it ends at 115, and SKILL
    // TREE starts at 90, a gap of 25; the gaps below are 20. MAIN MENU ends at -430 and the panel
    // at -600, so a fifth button of this size still fits.
    auto* resume = TextButton(e, "ResumeButton", panel, {0.5f, 0.5f}, {0, 200}, {620, 170}, kPrimarySprite, "RESUME", 68);
    auto* tree = TextButton(e, "PauseSkillTreeButton", panel, {0.5f, 0.5f}, {0, 10}, {620, 160}, kSecondarySprite,
                            "SKILL TREE", 60);
    auto* optionsButton = TextButton(e, "OptionsButton", panel, {0.5f, 0.5f}, {0, -170}, {620, 160}, kSecondarySprite,
                                     "OPTIONS", 60);
    auto* toMenu = TextButton(e, "MainMenuButton", panel, {0.5f, 0.5f}, {0, -350}, {620, 160}, kSecondarySprite,
                              "MAIN MENU", 60);
    // Over the pause panel; built active so the stored settings apply from the first frame.
    OptionsPanel options = BuildOptionsPanel(e, popup);
    options.close->AddListener([pause] { pause->CloseOptions(); });
    options.root->SetActive(false);
    pause->optionsUI = options.root;
    optionsButton->AddListener([pause] { pause->ShowOptions(); });
    pausePanel->SetActive(false);

    // One tap on MAIN MENU must not lose a run: asked first, over the pause panel.
    auto* leavePanel = Stretch(e, "LeaveQuestionUI", popup);
    Picture(leavePanel, "")->color = {0, 0, 0, 0.55f};
    auto* question = Rect(e, "Panel", leavePanel, {0.5f, 0.5f}, {0, 0}, {860, 820});
    Panel(question);
    LabelRect(e, "Title", question, {0.5f, 1}, {0, -150}, {760, 120}, "Leave this run?", 76);
    // Two lines on a phone: the sentence is wider than the panel at this size.
    LabelRect(e, "Body", question, {0.5f, 1}, {0, -290}, {720, 130}, "The time and gold of this run are lost.", 48)->wrap =
        true;
    auto* leave = TextButton(e, "LeaveButton", question, {0.5f, 0}, {0, 310}, {620, 170}, kPrimarySprite, "LEAVE", 68);
    auto* cancel = TextButton(e, "CancelButton", question, {0.5f, 0}, {0, 120}, {620, 160}, kSecondarySprite,
                              "CANCEL", 60);
    // Of the buttons wired here only LEAVE calls `MainMenuLoad`; MAIN MENU on the pause panel goes
    // through `AskToLeave`, which keeps the question in between.
    leave->AddListener([pause] { pause->MainMenuLoad(); });
    cancel->AddListener([pause] { pause->CancelLeave(); });
    leavePanel->SetActive(false);
    pause->leaveQuestionUI = leavePanel;

    // Either panel needs a way back to `CloseSkillTree`. A real panel's button is found by the
    // name "SkillTreeClose", so renaming that child leaves it without this listener; the
    // placeholder has no button until BACK is added below.
    platform::SceneObject* skillTree = ctx.skillTreePanel ? ctx.skillTreePanel : PlaceholderSkillTree(e, popup);
    if (ctx.skillTreePanel) {
        // The tree's own close button goes back where the tree was opened from.
        if (auto* close = ctx.skillTreePanel->FindChild("SkillTreeClose"))
            if (auto* b = close->GetComponent<platform::Button>()) b->AddListener([pause] { pause->CloseSkillTree(); });
    } else {
        auto* back = TextButton(e, "BackButton", skillTree->GetChild(0), {0.5f, 0}, {0, 130}, {520, 150},
                                kSecondarySprite, "BACK", 64);
        back->AddListener([pause] { pause->CloseSkillTree(); });
        ctx.skillTreePanel = skillTree;
    }

    pause->pauseMenuUI = pausePanel;
    pause->skillTreeUI = skillTree;
    pause->pauseButton = &pauseButton->object();
    pause->skillTreeButton = &treeButton->object();
    pause->resumeButton = &resume->object();
    pause->mainMenuButton = &toMenu->object();
    pauseButton->AddListener([pause] { pause->Pause(); });
    treeButton->AddListener([pause] { pause->ShowSkillTree(); });
    resume->AddListener([pause] { pause->Resume(); });
    tree->AddListener([pause] { pause->ShowSkillTree(); });
    toMenu->AddListener([pause] { pause->AskToLeave(); });

    // Everything above is wired by now. The manager is activated before the ad service, whose
    // callbacks reach it through `GameManager::instance()`.
    gmObj->SetActive(true);
    adObj->SetActive(true);
    pauseObj->SetActive(true);
}

}  // namespace hexfall
