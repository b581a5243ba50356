#include "scenes/MainMenuScene.h"
#include "meta/SaveManager.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/SceneIndex.h"
#include "scenes/UiKit.h"

namespace hexfall {
using platform::Vec2;

namespace {
platform::AnimationClip PanelClip(const char* name, float from, float to) {
    platform::AnimationClip c;
    c.name = name;
    c.length = 0.25f;
    c.loop = false;
    c.localScale = {{0, {from, from, 1}}, {0.25f, {to, to, 1}}};
    c.alpha = {{0, from < to ? 0.0f : 1.0f}, {0.25f, from < to ? 1.0f : 0.0f}};
    return c;
}
}  // namespace

SaveManager* CreateSaveManager(platform::Engine& engine, const UpgradePrices& prices) {
    // Built inactive so the prices are in place before its creation step loads the save over them.
    auto* root = engine.CreateObject("SaveManager");
    root->SetActive(false);
    auto* save = root->AddComponent<SaveManager>();
    save->damageUpgradeCost = prices.damage;
    save->cooldownUpgradeCost = prices.cooldown;
    save->healthUpgradeCost = prices.health;
    save->movingSpeedUpgradeCost = prices.movingSpeed;
    save->goldIncomeUpgradeCost = prices.goldIncome;
    save->expUpgradeCost = prices.exp;
    save->luckUpgradeCost = prices.luck;
    save->reviveUpgradeCost = prices.revive;

    // The error panel travels with the save manager, so the manager never points into a scene
    // that was unloaded.
    auto* canvasObj = engine.CreateObject("SaveManagerCanvas", root);
    auto* canvas = canvasObj->AddComponent<platform::Canvas>();
    canvas->sortOrder = 50;
    auto* panel = ui::Rect(engine, "ErrorPanel", canvasObj, {0.5f, 0.5f}, {0, 200}, {860, 260});
    ui::Picture(panel, "sprites/ui/panel.svg", platform::ImageType::Sliced);
    auto* text = ui::Label(ui::Stretch(engine, "ErrorText", panel), "Not enough gold!", 64);
    auto* anim = panel->AddComponent<platform::Animator>();
    anim->AddClip(PanelClip("ErrorOpen_Anim", 0.6f, 1.0f));
    anim->AddClip(PanelClip("ErrorClose_Anim", 1.0f, 0.6f));
    panel->SetActive(false);
    save->_errorPanel = panel;
    save->_errorText = text;
    save->_errorOpenAnim = anim;
    save->_errorCloseAnim = anim;

    root->SetActive(true);
    return save;
}

void BuildMainMenuScene(platform::Engine& engine) {
    HeroContent content = LoadHeroContent();
    CreateSaveManager(engine, content.prices);

    engine.CreateObject("Main Camera")->AddComponent<platform::Camera>();
    auto* canvasObj = engine.CreateObject("MenuCanvas");
    canvasObj->AddComponent<platform::Canvas>();
    auto* bg = ui::Stretch(engine, "Background", canvasObj);
    ui::Picture(bg, "")->color = {0.10f, 0.12f, 0.18f, 1};
    auto* logo = ui::Rect(engine, "Logo", canvasObj, {0.5f, 1}, {0, -420}, {900, 420});
    ui::Picture(logo, "sprites/ui/title_logo.svg")->preserveAspect = true;
    auto* play = ui::TextButton(engine, "PlayButton", canvasObj, {0.5f, 0}, {0, 520}, {640, 180},
                                "sprites/ui/button_primary.svg", "PLAY", 80);
    play->AddListener([&engine] { engine.LoadSceneAsync(kGameScene); });
}

}  // namespace hexfall
