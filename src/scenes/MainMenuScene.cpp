/*
 * Builds the main menu entirely in code: shop prices, the save manager with its error panel, the
 * menu canvas with its panels, and the loading screen. The canvas stays off while objects are made
 * and their pointers handed to MainMenu, UpgradeManager and the other components; switching it on
 * at the end starts them with their references set. Buttons are joined to those components by
 * listeners that capture plain pointers into the same scene. The chosen run mode and the run's
 * setup leave the menu through SetRunMode and SetRunSetup, which must happen before
 * MainMenu::Play. Leaderboard, quit and file-picker controls depend on what the host and the
 * online service offer.
 */
#include "scenes/MainMenuScene.h"
#include "game/MusicPlayer.h"
#include "game/SceneWarmUp.h"
#include <filesystem>
#include "game/GameSounds.h"
#include "game/RunMode.h"
#include "game/RunSetup.h"
#include "meta/DailyCard.h"
#include "game/SceneId.h"
#include "game/TimerController.h"
#include "meta/MainMenu.h"
#include "meta/SaveManager.h"
#include "meta/UpgradeManager.h"
#include "meta/VolumeSettings.h"
#include "platform/core/Host.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Content.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/HeroContent.h"
#include "scenes/MenuKit.h"
#include "scenes/OptionsPanel.h"
#include "scenes/RecentRunsPanel.h"
#include "scenes/LeaderboardPanel.h"
#include "scenes/NameEntry.h"
#include "online/Leaderboard.h"
#include "scenes/SceneMusic.h"

namespace hexfall {
using platform::Vec2;
using namespace menu;

namespace {

constexpr const char* kTabOn = "sprites/ui/tab_on.svg";
// The MODE button wears this sprite too, so a change to the art of an unselected tab also shows on
// the main panel.
constexpr const char* kTabOff = "sprites/ui/tab_off.svg";

platform::AnimationClip PopClip(const char* name, float from, float to) {
    platform::AnimationClip c;
    c.name = name;
    c.length = 0.25f;
    c.loop = false;
    c.localScale = {{0, {from, from, 1}}, {0.25f, {to, to, 1}}};
    c.alpha = {{0, from < to ? 0.0f : 1.0f}, {0.25f, from < to ? 1.0f : 0.0f}};
    return c;
}

// Reads one starting price, with 1 and kMaxStartingPrice as its bounds. The caller passes the
// default already in the struct as the fallback, so a table that names a single price changes that
// one and leaves the rest.
int32_t PriceKey(const platform::ContentTable& t, const std::string& key, int32_t fallback) {
    return t.Int(key, fallback, 1, kMaxStartingPrice);
}

// Dims what is behind a panel and takes the taps meant for it.
void Backdrop(platform::Engine& e, platform::SceneObject* parent) {
    // The empty sprite name makes this a flat fill in the colour below. Callers add it before the
    // panel itself, so that it lies behind the panel and still covers the rest of the menu.
    auto* img = Picture(Stretch(e, "Backdrop", parent), "");
    img->color = {0.04f, 0.05f, 0.09f, 0.85f};
    img->raycastTarget = true;
}

}  // namespace

// Timed leaves the switch and takes the last return, as would a value outside the enum. The player
// sees that mode as SURVIVAL, so the caption and the enum name differ on purpose of display. A new
// mode needs a case here, in ModeDescription and in NextRunMode, or it passes for survival.
std::string ModeCaption(RunMode mode) {
    switch (mode) {
        case RunMode::Waves: return "MODE: WAVES";
        case RunMode::Daily: return "MODE: DAILY";
        case RunMode::Horde: return "MODE: HORDE";
        case RunMode::Timed: break;
    }
    return "MODE: SURVIVAL";
}

// The line under the MODE button, kept short because its label is one row, 1000 by 50 units. The
// boss waves are written out as text and not read from any wave data, so they have to be kept in
// step by hand.
std::string ModeDescription(RunMode mode) {
    switch (mode) {
        case RunMode::Waves: return "Clear waves; bosses on waves 4, 6, 8";
        case RunMode::Daily: return "Same seed for all today, no upgrades";
        case RunMode::Horde: return "Thousands at once, each one weaker";
        case RunMode::Timed: break;
    }
    return "Endless: survive as long as you can";
}

// One step of the ring that the MODE button walks: Timed, Waves, Daily, Horde, then Timed again.
// Horde falls out of the switch to close the ring, so a mode that no case returns could not be
// reached by tapping.
RunMode NextRunMode(RunMode mode) {
    switch (mode) {
        case RunMode::Timed: return RunMode::Waves;
        case RunMode::Waves: return RunMode::Daily;
        case RunMode::Daily: return RunMode::Horde;
        case RunMode::Horde: break;
    }
    return RunMode::Timed;
}

namespace {

// The parts of an upgrade card that the shop needs after the card is laid out. The pointers do not
// own anything. UpgradeCard fills the struct by position, so the order of the fields matters:
// level and price have the same type and would swap without a compile error.
struct Card {
    platform::Button* button;
    platform::TextLabel* level;
    platform::TextLabel* price;
};

// One upgrade: icon, name, what it does, level, price and buy button, in a row of the tab panel.
// A one-time upgrade has no level row.
Card UpgradeCard(platform::Engine& e, platform::SceneObject* tab, int row, const std::string& name,
                 const std::string& title, const std::string& effect, const std::string& icon, bool levelled = true) {
    // Cards are 250 high and 270 apart, which leaves a gap of 20. Row 0 is centred 150 below the
    // top of the page and row 3 at 150 + 3 * 270 = 960, so the fourth card ends at 1085, inside
    // the 1120 of the page. A fifth row would not fit.
    auto* card = Rect(e, name + "Card", tab, {0.5f, 1}, {0, -150.0f - 270.0f * float(row)}, {920, 250});
    Panel(card);
    auto* iconObj = Rect(e, "Icon", card, {0, 0.5f}, {130, 0}, {180, 180});
    // The icon argument is the middle of a file name: "gold_income" becomes
    // sprites/icons/upgrade_gold_income.svg.
    Picture(iconObj, "sprites/icons/upgrade_" + icon + ".svg")->preserveAspect = true;
    LabelRect(e, "Name", card, {0, 1}, {440, -60}, {420, 70}, title, 52, platform::TextAlign::Left);
    auto* what = LabelRect(e, "Effect", card, {0, 0.5f}, {440, 0}, {420, 60}, effect, 44, platform::TextAlign::Left);
    what->color = {0.72f, 0.86f, 1.0f, 1};
    auto* caption = LabelRect(e, "LevelCaption", card, {0, 0}, {290, 60}, {120, 60}, "LV.", 44, platform::TextAlign::Left);
    auto* level = LabelRect(e, "Level", card, {0, 0}, {410, 60}, {120, 60}, "0", 48, platform::TextAlign::Left);
    // The two labels are hidden, not left out, so a one-time upgrade still returns a real level
    // label and the shop can be wired the same way for each card.
    if (!levelled) {
        caption->object().SetActive(false);
        level->object().SetActive(false);
    }
    auto* price = LabelRect(e, "Price", card, {1, 1}, {-160, -60}, {260, 70}, "0G", 48);
    price->color = {1.0f, 0.78f, 0.23f, 1};
    auto* buy = TextButton(e, "BuyButton", card, {1, 0}, {-160, 85}, {260, 140}, kPrimarySprite, "BUY", 52);
    // Card does not carry this label; its name, shared with UpgradeManager, is what identifies it.
    // It overlaps both the price and the BUY button, so it starts hidden.
    auto* maxed = LabelRect(e, UpgradeManager::kMaxBadgeName, card, {1, 0.5f}, {-160, 0}, {260, 140}, "MAX", 72);
    maxed->color = {1.0f, 0.78f, 0.23f, 1};
    maxed->object().SetActive(false);
    return {buy, level, price};
}

}  // namespace

// Under the buttons: today's challenge and its countdown, the best of it, and yesterday's to
// play.
DailyCard* BuildDailyCard(platform::Engine& e, platform::SceneObject* mainPanel) {
    // Centred at -795 and 250 high, the card begins at -670, which is 25 units under the QUIT and
    // RECENT RUNS row that ends at -645. Moving or enlarging either one uses up that gap.
    auto* card = Rect(e, "DailyCard", mainPanel, {0.5f, 0.5f}, {0, -795}, {1000, 250});
    Panel(card);
    // Inside a 30-unit margin: the day and the countdown on top; the best and ranked times
    // beside the button under them.
    auto* day = LabelRect(e, "Day", card, {0, 1}, {270, -52}, {480, 64}, "DAILY", 44, platform::TextAlign::Left);
    day->color = {1.0f, 0.78f, 0.23f, 1};
    auto* countdown = LabelRect(e, "Countdown", card, {1, 1}, {-250, -52}, {440, 64}, "", 34, platform::TextAlign::Right);
    auto* best = LabelRect(e, "Best", card, {0, 0}, {270, 118}, {480, 52}, "", 38, platform::TextAlign::Left);
    best->color = {0.72f, 0.86f, 1.0f, 1};
    auto* ranked = LabelRect(e, "Ranked", card, {0, 0}, {270, 62}, {480, 52}, "", 38, platform::TextAlign::Left);
    ranked->color = {0.72f, 0.86f, 1.0f, 1};
    auto* yesterday = TextButton(e, "YesterdayButton", card, {1, 0}, {-210, 95}, {360, 140}, kSecondarySprite, "YESTERDAY", 36);
    auto* component = card->AddComponent<DailyCard>();
    component->dayText = day;
    component->bestText = best;
    component->rankedText = ranked;
    component->countdownText = countdown;
    component->yesterdayButton = yesterday;
    // The same formatter is given to the main menu for its best time, so both show times in the
    // same form.
    component->clockText = [](float t) { return TimerController::ClockText(t); };
    return component;
}

// Starts from the defaults built into SaveDefaults and lays the file's prices over them. A file
// that does not exist, or one without a "prices" table, gives the defaults unchanged, so the shop
// works without it. The ownRevive field is not read from the file and keeps its default.
SaveDefaults LoadShopPrices(const std::string& relativePath) {
    SaveDefaults prices;
    if (!std::filesystem::exists(platform::ContentPath(relativePath))) return prices;
    auto file = platform::ContentFile::Load(relativePath);
    auto root = file.root();
    if (!root.Has("prices")) return prices;
    auto p = root.Table("prices");
    prices.damageUpgradeCost = PriceKey(p, "damage", prices.damageUpgradeCost);
    prices.cooldownUpgradeCost = PriceKey(p, "cooldown", prices.cooldownUpgradeCost);
    prices.healthUpgradeCost = PriceKey(p, "health", prices.healthUpgradeCost);
    prices.movingSpeedUpgradeCost = PriceKey(p, "moving_speed", prices.movingSpeedUpgradeCost);
    prices.goldIncomeUpgradeCost = PriceKey(p, "gold_income", prices.goldIncomeUpgradeCost);
    prices.expUpgradeCost = PriceKey(p, "exp", prices.expUpgradeCost);
    prices.luckUpgradeCost = PriceKey(p, "luck", prices.luckUpgradeCost);
    prices.reviveUpgradeCost = PriceKey(p, "revive", prices.reviveUpgradeCost);
    return prices;
}

SaveManager* CreateSaveManager(platform::Engine& e, const SaveDefaults& prices) {
    // Built inactive so the prices are in place before its creation step loads the save over them.
    auto* root = e.CreateObject("SaveManager");
    root->SetActive(false);
    auto* save = root->AddComponent<SaveManager>();
    save->damageUpgradeCost = prices.damageUpgradeCost;
    save->cooldownUpgradeCost = prices.cooldownUpgradeCost;
    save->healthUpgradeCost = prices.healthUpgradeCost;
    save->movingSpeedUpgradeCost = prices.movingSpeedUpgradeCost;
    save->goldIncomeUpgradeCost = prices.goldIncomeUpgradeCost;
    save->expUpgradeCost = prices.expUpgradeCost;
    save->luckUpgradeCost = prices.luckUpgradeCost;
    save->reviveUpgradeCost = prices.reviveUpgradeCost;
    save->ownRevive = prices.ownRevive;

    // The error panel travels with the save manager, so it never points into an unloaded scene.
    auto* canvasObj = e.CreateObject("SaveManagerCanvas", root);
    // Has its own canvas because it belongs to the save manager and not to the menu. Its sort
    // order of 50 is above the 10 of the level-up pop-up canvas.
    canvasObj->AddComponent<platform::Canvas>()->sortOrder = 50;
    auto* panel = Rect(e, "ErrorPanel", canvasObj, {0.5f, 0.5f}, {0, 0}, {860, 300});
    Panel(panel);
    auto* text = Label(Stretch(e, "ErrorText", panel), "Not enough gold!", 64);
    text->color = {1.0f, 0.42f, 0.35f, 1};
    text->wrap = true;  // the storage messages take two lines
    auto* anim = panel->AddComponent<platform::Animator>();
    // Both clips sit on one Animator, which is why errorOpenAnim and errorCloseAnim below get the
    // same pointer. The clips are told apart by name, so renaming one here means renaming it
    // wherever it is played.
    anim->AddClip(PopClip("ErrorOpen_Anim", 0.6f, 1.0f));
    anim->AddClip(PopClip("ErrorClose_Anim", 1.0f, 0.6f));
    // Turned off before the root goes on, so activating the save manager does not flash the
    // message.
    panel->SetActive(false);
    save->errorPanel = panel;
    save->errorText = text;
    save->errorOpenAnim = anim;
    save->errorCloseAnim = anim;

    // Creation runs here, once the prices and the error panel's pointers are set. Fields assigned
    // after this line would come too late for the load.
    root->SetActive(true);
    return save;
}

// The order of the steps matters: the save manager comes first, so it exists before any menu
// component starts; then the mixer parameters, which the options panel needs; then the canvas,
// built while off and switched on at the end.
void BuildMainMenuScene(platform::Engine& e) {
    auto* sound = e.CreateObject("Music");
    sound->AddComponent<MusicPlayer>()->music = kMainMenuMusic;
    sound->AddComponent<SceneWarmUp>()->music = kGameMusic;  // what the game scene plays
    CreateSaveManager(e, LoadShopPrices());

    auto& mixer = platform::AudioMixer::Main();
    // GetFloat serves as a test of whether the parameter is there yet; the value it puts in db is
    // not used. A parameter that is already exposed is left alone. Both must exist before the
    // options panel's creation step writes the stored volumes at the end of this function.
    float db = 0;
    if (!mixer.GetFloat(VolumeSettings::MIXER_MUSIC, db)) mixer.Expose(VolumeSettings::MIXER_MUSIC, "Music");
    if (!mixer.GetFloat(VolumeSettings::MIXER_SFX, db)) mixer.Expose(VolumeSettings::MIXER_SFX, "SFX");

    e.CreateObject("Main Camera")->AddComponent<platform::Camera>();

    // Everything is wired while inactive, so creation steps see their references.
    auto* canvasObj = e.CreateObject("MenuCanvas");
    canvasObj->SetActive(false);
    canvasObj->AddComponent<platform::Canvas>();
    Picture(Stretch(e, "Background", canvasObj), "")->color = {0.10f, 0.12f, 0.20f, 1};

    auto* menuObj = Stretch(e, MainMenu::kObjectName, canvasObj);
    auto* menu = menuObj->AddComponent<MainMenu>();
    menu->gameScene = kGameScene;

    // Main panel.
    auto* mainPanel = Stretch(e, "MainPanel", menuObj);
    auto* logo = Rect(e, "Logo", mainPanel, {0.5f, 1}, {0, -380}, {900, 338});
    Picture(logo, "sprites/ui/title_logo.svg")->preserveAspect = true;
    // The buttons form a column measured from the centre of the screen. PLAY covers 70 to 250,
    // MODE -90 to 50, the description line -140 to -90, UPGRADES -295 to -145, and the next two
    // rows are centred at -395 and -570. The gaps are small, so a change of height moves
    // everything below it.
    auto* play = TextButton(e, "PlayButton", mainPanel, {0.5f, 0.5f}, {0, 160}, {680, 180}, kPrimarySprite, "PLAY", 80);
    // Which enemies the next run brings: the timed tiers, numbered waves or the horde. Read by the game
    // scene when it is built, so it only has to be set before Play.
    auto* mode = TextButton(e, "ModeButton", mainPanel, {0.5f, 0.5f}, {0, -20}, {680, 140}, kTabOff,
                            ModeCaption(CurrentRunMode()), 52);
    // 150 units high, so the daily card fits under them.
    auto* upgrades = TextButton(e, "UpgradesButton", mainPanel, {0.5f, 0.5f}, {0, -220}, {680, 150}, kSecondarySprite,
                                "UPGRADES", 64);
    // With a leaderboard, OPTIONS shares its row with LEADERBOARD.
    const bool online = Leaderboard::Active() != nullptr;
    // Sharing the row keeps its outline: OPTIONS spans -340 to -70 and LEADERBOARD -60 to 340,
    // together the same 680 units as the single wide button, with 10 between them.
    auto* options = online ? TextButton(e, "OptionsButton", mainPanel, {0.5f, 0.5f}, {-205, -395}, {270, 150},
                                        kSecondarySprite, "OPTIONS", 44)
                           : TextButton(e, "OptionsButton", mainPanel, {0.5f, 0.5f}, {0, -395}, {680, 150},
                                        kSecondarySprite, "OPTIONS", 64);
    // Null without a leaderboard. Its listener is added further down under the same online flag,
    // so the two conditions have to stay the same.
    platform::Button* leaderboard = online ? TextButton(e, "LeaderboardButton", mainPanel, {0.5f, 0.5f}, {140, -395},
                                                        {400, 150}, kPrimarySprite, "LEADERBOARD", 44)
                                           : nullptr;
    // QUIT and RECENT RUNS share a row; a page has no QUIT, and RECENT RUNS takes the row.
    auto* quit = TextButton(e, "QuitButton", mainPanel, {0.5f, 0.5f}, {-225, -570}, {230, 150}, kSecondarySprite, "QUIT", 56);
    // QUIT is created in either case and switched off below when the host cannot quit, which frees
    // its place for the wide RECENT RUNS button.
    auto* recent = platform::kCanQuit
                       ? TextButton(e, "RecentRunsButton", mainPanel, {0.5f, 0.5f}, {130, -570}, {440, 150}, kSecondarySprite,
                                    "RECENT RUNS", 48)
                       : TextButton(e, "RecentRunsButton", mainPanel, {0.5f, 0.5f}, {0, -570}, {680, 150}, kSecondarySprite,
                                    "RECENT RUNS", 56);
    // Relies on TextButton making its caption the first child. Anything inserted before the
    // caption would make this pick the wrong object.
    auto* modeText = mode->object().GetChild(0)->GetComponent<platform::TextLabel>();
    auto* modeLine = LabelRect(e, "ModeDescription", mainPanel, {0.5f, 0.5f}, {0, -115}, {1000, 50},
                               ModeDescription(CurrentRunMode()), 44);
    modeLine->color = {0.72f, 0.86f, 1.0f, 1};
    // The new mode is stored at the tap, not at PLAY, and both texts are refreshed from it. From
    // WAVES, one tap stores Daily and shows "MODE: DAILY" with the line about the shared seed.
    mode->AddListener([modeText, modeLine] {
        RunMode next = NextRunMode(CurrentRunMode());
        SetRunMode(next);
        modeText->text = ModeCaption(next);
        modeLine->text = ModeDescription(next);
    });

    // Wallet: gold and best time between the logo and Play.
    auto* wallet = Rect(e, "Wallet", mainPanel, {0.5f, 1}, {0, -640}, {900, 100});
    Picture(Rect(e, "Coin", wallet, {0, 0.5f}, {60, 0}, {80, 80}), "sprites/icons/coin.svg")->preserveAspect = true;
    auto* walletGold = LabelRect(e, "Gold", wallet, {0, 0.5f}, {260, 0}, {280, 100}, "0", 60, platform::TextAlign::Left);
    walletGold->color = {1.0f, 0.78f, 0.23f, 1};
    auto* walletBest = LabelRect(e, "BestTime", wallet, {1, 0.5f}, {-220, 0}, {440, 100}, "BEST --:--", 60,
                                 platform::TextAlign::Right);
    menu->goldText = walletGold;
    menu->bestTimeText = walletBest;
    menu->clockText = [](float t) { return TimerController::ClockText(t); };
    DailyCard* daily = BuildDailyCard(e, mainPanel);
    // The run's setup is settled here, from the menu's clock: the run itself never reads it.
    play->AddListener([menu, daily] {
        // The mode is read at the press, so the last tap on MODE counts. The setup must be stored
        // before Play, which starts the game scene that uses it. The true passed for the daily
        // marks the run as ranked.
        RunMode mode = CurrentRunMode();
        SetRunSetup(mode == RunMode::Daily ? RunSetup::Daily(daily->Today(), true) : RunSetup::OfMode(mode));
        menu->Play();
    });
    // Yesterday's stays open to play, never ranked: its day is over.
    daily->yesterdayButton->AddListener([menu, daily] {
        // Plays yesterday's daily whatever the MODE button shows, since this handler does not look
        // at the chosen mode.
        SetRunSetup(RunSetup::Daily(daily->Yesterday(), false));
        menu->Play();
    });
    upgrades->AddListener([menu] { menu->ShowUpgradeMenu(); });
    options->AddListener([menu] { menu->ShowOptions(); });
    quit->AddListener([menu] { menu->Quit(); });
    if (!platform::kCanQuit) quit->object().SetActive(false);  // a page is left, not quit

    // Upgrade shop.
    auto* shopObj = Stretch(e, "UpgradePanel", menuObj);
    Backdrop(e, shopObj);
    auto* shopPanel = Rect(e, "Panel", shopObj, {0.5f, 0.5f}, {0, 0}, {1020, 1800});
    Panel(shopPanel);
    LabelRect(e, "Title", shopPanel, {0.5f, 1}, {0, -100}, {700, 110}, "UPGRADES", 80);
    auto* goldRow = Rect(e, "Gold", shopPanel, {0.5f, 1}, {0, -220}, {500, 100});
    Picture(Rect(e, "Coin", goldRow, {0, 0.5f}, {50, 0}, {88, 88}), "sprites/icons/coin.svg")->preserveAspect = true;
    auto* goldText = LabelRect(e, "Amount", goldRow, {0, 0.5f}, {290, 0}, {360, 100}, "0", 64, platform::TextAlign::Left);
    goldText->color = {1.0f, 0.78f, 0.23f, 1};

    auto* characterTab = TextButton(e, "CharacterTab", shopPanel, {0.5f, 1}, {-230, -360}, {440, 150}, kTabOn,
                                    "CHARACTER", 52);
    auto* utilitiesTab = TextButton(e, "UtilitiesTab", shopPanel, {0.5f, 1}, {230, -360}, {440, 150}, kTabOff,
                                    "UTILITIES", 52);
    // Both pages take the same place, 430 to 1550 units below the top of the panel, and end above
    // BACK, whose upper edge is at 1595. The tabs decide which one is on.
    auto* characterMenu = Rect(e, "CharacterUpgrades", shopPanel, {0.5f, 1}, {0, -990}, {960, 1120});
    auto* utilitiesMenu = Rect(e, "UtilitiesUpgrades", shopPanel, {0.5f, 1}, {0, -990}, {960, 1120});

    // Added while the canvas is off, so its creation step waits until the long list of fields
    // below is filled in.
    auto* shop = shopObj->AddComponent<UpgradeManager>();
    shop->playSound = [](const std::string& name) { GameSounds::Play(name); };
    Card damage = UpgradeCard(e, characterMenu, 0, "Damage", "Damage", "+5 % per level", "damage");
    Card cooldown = UpgradeCard(e, characterMenu, 1, "Cooldown", "Cooldown", "-5 % per level", "cooldown");
    Card health = UpgradeCard(e, characterMenu, 2, "Health", "Health", "+5 % per level", "health");
    Card speed = UpgradeCard(e, characterMenu, 3, "MovingSpeed", "Moving speed", "+5 % per level", "moving_speed");
    Card gold = UpgradeCard(e, utilitiesMenu, 0, "GoldIncome", "Gold income", "+5 % per level", "gold_income");
    Card revive = UpgradeCard(e, utilitiesMenu, 1, "Revive", "Revive", "+1 revive a run", "revive", false);
    Card exp = UpgradeCard(e, utilitiesMenu, 2, "Experience", "Experience", "+5 % per level", "exp");
    // Kept in the save, but nothing in a run reads it yet: say so rather than promise.
    Card luck = UpgradeCard(e, utilitiesMenu, 3, "Luck", "Luck", "No effect yet", "luck");
    shop->goldText = goldText;
    // Each group of three must come from the same Card. The types are alike across the groups, so
    // a mix-up compiles and shows one upgrade's price or level on another's card.
    shop->damageUpgradeButton = damage.button;
    shop->damageUpgradeCostText = damage.price;
    shop->damageUpgradeLevelText = damage.level;
    shop->cooldownUpgradeButton = cooldown.button;
    shop->cooldownUpgradeCostText = cooldown.price;
    shop->cooldownUpgradeLevelText = cooldown.level;
    shop->healthUpgradeButton = health.button;
    shop->healthUpgradeCostText = health.price;
    shop->healthUpgradeLevelText = health.level;
    shop->movingSpeedUpgardeButton = speed.button;
    shop->movingSpeedUpgradeCostText = speed.price;
    shop->movingSpeedUpgradeLevelText = speed.level;
    shop->goldIncomeUpgradeButton = gold.button;
    shop->goldIncomeUpgradeCostText = gold.price;
    shop->goldIncomeUpgradeLevelText = gold.level;
    shop->reviveUpgradeButton = revive.button;
    shop->reviveUpgradeCostText = revive.price;
    shop->reviveUpgradeLevelText = revive.level;
    shop->expUpgradeButton = exp.button;
    shop->expUpgradeCostText = exp.price;
    shop->expUpgradeLevelText = exp.level;
    shop->luckUpgradeButton = luck.button;
    shop->luckUpgradeCostText = luck.price;
    shop->luckUpgradeLevelText = luck.level;
    shop->characterUpgradeButton = characterTab;
    shop->utilitiesUpgradeButton = utilitiesTab;
    shop->characterUpgradeMenu = characterMenu;
    shop->utilitiesUpgradeMenu = utilitiesMenu;
    // The sprites for a selected and an unselected tab. They match how the tabs were created, with
    // CHARACTER on and UTILITIES off, and the utilities page is hidden below to agree with that
    // first state.
    shop->_characterUpgradeOnSprite = kTabOn;
    shop->characterUpgradeOffSprite = kTabOff;
    shop->_utilitiesUpgradeOnSprite = kTabOn;
    shop->utilitiesUpgradeOffSprite = kTabOff;
    characterTab->AddListener([shop] { shop->CharacterUpgradeShow(); });
    utilitiesTab->AddListener([shop] { shop->UtilitiesUpgradeShow(); });
    utilitiesMenu->SetActive(false);
    auto* shopBack = TextButton(e, "BackButton", shopPanel, {0.5f, 0}, {0, 130}, {520, 150}, kSecondarySprite, "BACK", 64);
    shopBack->AddListener([menu] { menu->HideUpgradeMenu(); });

    // Recent runs.
    auto* recentObj = Stretch(e, "RecentRunsPanel", menuObj);
    Backdrop(e, recentObj);
    auto* recentPanel = Rect(e, "Panel", recentObj, {0.5f, 0.5f}, {0, 0}, {1020, 1800});
    Panel(recentPanel);
    LabelRect(e, "Title", recentPanel, {0.5f, 1}, {0, -100}, {900, 110}, "RECENT RUNS", 80);
    auto* recentRuns = recentObj->AddComponent<RecentRunsPanel>();
    // The rectangle is placed by its centre, so half its height is added to the offset. Its top
    // edge therefore stays 190 units below the panel's top whatever kRowsShown and kRowStep are.
    recentRuns->list = Rect(e, "Runs", recentPanel, {0.5f, 1}, {0, -190 - RecentRunsPanel::kRowStep * RecentRunsPanel::kRowsShown / 2},
                            {960, RecentRunsPanel::kRowStep * RecentRunsPanel::kRowsShown});
    recentRuns->list->GetComponent<platform::UIRect>()->anchor = {0.5f, 1};
    // Two lines: a file OPEN REPLAY cannot play says why.
    recentRuns->note = LabelRect(e, "Note", recentPanel, {0.5f, 0}, {0, 275}, {960, 110}, "", 44);
    recentRuns->note->wrap = true;
    // BACK and, where the host has a file picker, OPEN REPLAY share the bottom row.
    auto* recentBack = platform::kCanPickFiles
                           ? TextButton(e, "BackButton", recentPanel, {0.5f, 0}, {-240, 130}, {440, 150}, kSecondarySprite, "BACK", 64)
                           : TextButton(e, "BackButton", recentPanel, {0.5f, 0}, {0, 130}, {520, 150}, kSecondarySprite, "BACK", 64);
    if (platform::kCanPickFiles) {
        auto* open = TextButton(e, "OpenReplayButton", recentPanel, {0.5f, 0}, {240, 130}, {440, 150}, kSecondarySprite,
                                "OPEN REPLAY", 48);
        open->AddListener([recentRuns] { recentRuns->OpenReplay(); });
    }
    // The panel is turned on before Refresh, so its component has started when the list is filled.
    // Refreshing at each opening keeps the list current.
    recent->AddListener([recentObj, recentRuns] {
        recentObj->SetActive(true);
        recentRuns->Refresh();
    });
    recentBack->AddListener([recentObj] { recentObj->SetActive(false); });
    menu->recentRunsMenu = recentObj;

    // The leaderboard, and the name it shows the player by (asked from RECENT RUNS too).
    if (online) {
        NameEntry* nameEntry = nullptr;
        // The board is built before the name entry, so that the name entry is the later sibling
        // and draws over it. That is why the builder gets null here and the pointer is filled in
        // just after. Without a leaderboard, neither the recent runs panel nor the menu is given a
        // name entry.
        LeaderboardPanel* board = BuildLeaderboardPanel(e, menuObj, nullptr);
        nameEntry = BuildNameEntry(e, menuObj);
        board->nameEntry = nameEntry;
        recentRuns->nameEntry = nameEntry;
        menu->leaderboardMenu = &board->object();
        menu->nameEntry = &nameEntry->object();
        // Opening is a plain activation; the panel reacts in its own OnActivate.
        leaderboard->AddListener([board] { board->object().SetActive(true); });
    }

    // Options.
    OptionsPanel optionsUi = BuildOptionsPanel(e, menuObj);
    optionsUi.close->AddListener([menu] { menu->CloseOptions(); });
    auto* optionsObj = optionsUi.root;

    // Version, bottom right of the main panel only: the shop's panel reaches that corner.
    auto* versionObj = Rect(e, "VersionText", mainPanel, {1, 0}, {-160, 20}, {300, 70});
    Label(versionObj, "", 44, platform::TextAlign::Right);

    // Loading screen: a sibling of the menu, so hiding the menu leaves it up.
    auto* loading = Stretch(e, "LoadingScreen", canvasObj);
    Picture(loading, "")->color = {0.06f, 0.07f, 0.12f, 1};
    // Same size and place as the logo on the main panel, so it does not jump when the loading
    // screen takes over.
    Picture(Rect(e, "Logo", loading, {0.5f, 1}, {0, -380}, {900, 338}), "sprites/ui/title_logo.svg")->preserveAspect = true;
    LabelRect(e, "Loading", loading, {0.5f, 0.5f}, {0, 120}, {700, 100}, "Loading...", 64);
    auto* bar = HSlider(e, "LoadingBar", loading, {0.5f, 0.5f}, {0, -40}, {800, 140}, "sprites/ui/loading_bar_back.svg",
                        "sprites/ui/loading_bar_fill.svg", "", 20);
    // The slider is used as a progress bar: the player cannot drag it, and its start at zero is
    // set without calling listeners.
    bar->interactable = false;
    bar->SetValueWithoutNotify(0);

    menu->mainMenu = mainPanel;
    menu->optionsMenu = optionsObj;
    menu->upgradeMenu = shopObj;
    menu->versionText = versionObj;
    menu->loadingSlider = bar;
    menu->loadingScreen = loading;

    // These are turned off before the canvas goes on, so their components do not start with the
    // menu but when each is first shown.
    loading->SetActive(false);
    shopObj->SetActive(false);
    recentObj->SetActive(false);
    // Starts the main panel's components, and the options panel with them. It has to stay after
    // the wiring above, or creation steps would meet null pointers.
    canvasObj->SetActive(true);
    // The options panel's creation step binds the sliders and puts the stored volumes into the
    // mixer; run it now, so the volumes are right even if the panel is never opened.
    optionsObj->SetActive(false);
}

}  // namespace hexfall
