#include "scenes/LevelUpPanels.h"
#include <string>
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRect.h"
#include "progression/ItemInfoUI.h"
#include "progression/LevelSystem.h"
#include "progression/OwnedSpells.h"
#include "progression/OwnedSpellSlot.h"
#include "progression/SkillTreeUI.h"
#include "progression/SkillTreePage.h"
#include "spells/SpellManager.h"
#include <array>
#include "progression/SpellButton.h"
#include "progression/SpellButtonChild.h"
#include "progression/SpellUpgradeButton.h"
#include "spells/SpellManager.h"

namespace hexfall {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::SceneObject;
using platform::TextLabel;
using platform::UIRect;
using platform::Vec2;

namespace {

// Phone sizes, canvas units: thumbs need tall targets and text readable at arm's length.
constexpr float kButtonHeight = 150;
constexpr float kBodyText = 40;
constexpr float kLabelText = 48;
constexpr float kTitleText = 64;
const Color kGold{1.0f, 0.84f, 0.35f, 1};
const Color kDim{0.02f, 0.01f, 0.06f, 0.72f};
// The panel and its pop-up open under a thumb that is steering: a press that begins this soon
// after they appear is a leftover of the steering, not a choice.
constexpr float kPressHoldOff = 0.35f;

// Slice borders of the UI art, in source units.
void SliceLike(Image* img) {
    const std::string& s = img->sprite;
    if (s.find("/tab_") != std::string::npos) {
        img->sliceBorder = 24;
        img->sliceBottom = 8;
    } else if (s.find("/button_") != std::string::npos) {
        img->sliceBorder = 32;
    } else if (s.find("/xp_bar_") != std::string::npos) {
        img->sliceBorder = 14;
    } else if (s.find("/panel.svg") != std::string::npos) {
        img->sliceBorder = 48;
    }
}

struct Builder {
    platform::Engine& engine;

    // Objects start inactive so no step runs before their fields are set; Show() turns on
    // what should be visible once the tree is wired.
    SceneObject* Node(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                      Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        auto* r = o->AddComponent<UIRect>();
        r->anchor = anchor;
        r->offset = offset;
        r->size = size;
        r->pivot = pivot;
        return o;
    }
    SceneObject* Fill(const std::string& name, SceneObject* parent) {
        SceneObject* o = Node(name, parent, {0.5f, 0.5f}, {}, {0, 0});
        o->GetComponent<UIRect>()->stretch = true;
        return o;
    }
    Image* AddImage(SceneObject* o, const std::string& sprite, bool sliced = false) {
        auto* img = o->AddComponent<Image>();
        img->sprite = sprite;
        if (sliced) {
            img->type = platform::ImageType::Sliced;
            SliceLike(img);
        }
        return img;
    }
    Image* Picture(const std::string& name, SceneObject* parent, const std::string& sprite, Vec2 anchor, Vec2 offset,
                   Vec2 size) {
        SceneObject* o = Node(name, parent, anchor, offset, size);
        Image* img = AddImage(o, sprite);
        img->preserveAspect = true;
        return img;
    }
    TextLabel* Label(const std::string& name, SceneObject* parent, const std::string& text, float fontSize,
                     Vec2 anchor, Vec2 offset, Vec2 size, platform::TextAlign align = platform::TextAlign::Center) {
        SceneObject* o = Node(name, parent, anchor, offset, size);
        auto* l = o->AddComponent<TextLabel>();
        l->text = text;
        l->fontSize = fontSize;
        l->alignment = align;
        return l;
    }
    Button* MakeButton(const std::string& name, SceneObject* parent, const std::string& text, const std::string& sprite,
                       Vec2 anchor, Vec2 offset, Vec2 size) {
        SceneObject* o = Node(name, parent, anchor, offset, size);
        Image* img = AddImage(o, sprite, true);
        img->raycastTarget = true;
        auto* b = o->AddComponent<Button>();
        b->pressedSprite = "sprites/ui/button_pressed.svg";
        b->disabledSprite = "sprites/ui/button_disabled.svg";
        if (!text.empty()) Label(name + "Label", o, text, kLabelText, {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y - 20});
        return b;
    }
};

// Marks a subtree visible, children before parents, so nothing runs until its root turns on;
// the hidden objects stay off and keep their own subtrees ready for when they open.
void ShowTree(SceneObject* o, const std::vector<SceneObject*>& hidden) {
    for (SceneObject* c : o->children()) ShowTree(c, hidden);
    for (SceneObject* h : hidden)
        if (h == o) return;
    o->SetActive(true);
}

OwnedSpellSlot* MakeSlot(Builder& b, const std::string& name, SceneObject* parent, Vec2 offset, bool unique) {
    constexpr float kSlot = 120;
    SceneObject* o = b.Node(name, parent, {0, 1}, offset, {kSlot, kSlot}, {0, 1});
    auto* slot = o->AddComponent<OwnedSpellSlot>();
    // Empty slots show a plain frame until a spell fills them.
    slot->skillBorder = b.AddImage(o, unique ? "sprites/icons/border_unique.svg" : "sprites/ui/panel.svg", !unique);
    slot->skillIcon = b.Picture(name + "Icon", o, "", {0.5f, 0.5f}, {0, 0}, {kSlot - 24, kSlot - 24});
    // Clear until a spell fills the slot: an image without a sprite draws its colour.
    slot->skillIcon->color = Color{1, 1, 1, 0};
    if (unique) {
        slot->lockIcon = &b.Picture(name + "Lock", o, "sprites/icons/lock.svg", {0.5f, 0.5f}, {0, 0}, {64, 64})->object();
    } else {
        slot->LevelBG = b.Node(name + "Badge", o, {0.5f, 0}, {0, -8}, {kSlot, 56}, {0.5f, 1});
        b.AddImage(slot->LevelBG, "sprites/ui/banner.svg", true);
        slot->levelText = b.Label(name + "LV", slot->LevelBG, "LV1", kBodyText, {0.5f, 0.5f}, {0, 0}, {kSlot, 56});
    }
    return slot;
}

}  // namespace

void BuildLevelUpPanels(GameSceneContext& ctx, LevelUpPanelRefs& out) {
    platform::Engine& engine = ctx.engine;
    Builder b{engine};
    if (!ctx.popupCanvas) {
        ctx.popupCanvas = engine.CreateObject("PopupCanvas");
        auto* canvas = ctx.popupCanvas->AddComponent<platform::Canvas>();
        canvas->sortOrder = 10;
    }
    SceneObject* root = ctx.popupCanvas;
    out.popupCanvas = root;
    std::vector<SceneObject*> hidden;  // stay inactive after the build
    std::vector<SceneObject*> tops;    // subtrees to turn on at the end

    // XP bar across the very top, the level badge over its left end; the timer and the
    // buttons of the control canvas sit in the row below (see the HUD layout in HeroAndHud).
    // On the control canvas when there is one, so they hide with the rest of the HUD when
    // the run ends, instead of showing over the game-over panel.
    SceneObject* hud = ctx.controlCanvas ? ctx.controlCanvas : root;
    SceneObject* bar = b.Node("XPBar", hud, {0.5f, 1}, {kHudBadgeX, kHudBarY}, {kHudBarWidth, 60}, {0, 0.5f});
    bar->GetComponent<UIRect>()->respectSafeArea = true;
    b.AddImage(bar, "sprites/ui/xp_bar_back.svg", true);
    Image* fill = b.AddImage(b.Fill("XPFill", bar), "sprites/ui/xp_bar_fill.svg");
    fill->type = platform::ImageType::Filled;
    fill->fillAmount = 0;
    out.xpBar = bar->AddComponent<platform::Slider>();
    out.xpBar->interactable = false;
    out.xpBar->fill = fill;
    out.xpBar->maxValue = 800;
    SceneObject* levelBox = b.Node("LevelNumber", hud, {0.5f, 1}, {kHudBadgeX, kHudBarY}, {kHudBadge, kHudBadge});
    levelBox->GetComponent<UIRect>()->respectSafeArea = true;
    b.AddImage(levelBox, "sprites/ui/slider_knob.svg")->preserveAspect = true;
    out.levelText = b.Label("LevelNumberText", levelBox, "1", 64, {0.5f, 0.5f}, {0, 0}, {kHudBadge, kHudBadge});
    out.levelText->outlineWidth = 5;
    tops.push_back(bar);
    tops.push_back(levelBox);

    // Level-up burst: plays on real time, the game is frozen while it shows.
    Image* fx = b.Picture("LevelUpEffect", root, "sprites/fx/levelup_burst.svg", {0.5f, 0.5f}, {0, 120}, {820, 820});
    out.levelUpEffect = &fx->object();
    auto* anim = out.levelUpEffect->AddComponent<platform::Animator>();
    anim->useUnscaledTime = true;
    platform::AnimationClip burst;
    burst.name = "LevelUp";
    burst.length = 0.5f;
    burst.loop = false;
    burst.localScale = {{0, {0.4f, 0.4f, 1}}, {0.2f, {1.15f, 1.15f, 1}}, {0.5f, {1, 1, 1}}};
    burst.alpha = {{0, 0}, {0.12f, 1}, {0.38f, 1}, {0.5f, 0}};
    anim->AddClip(burst);
    anim->defaultClip = "LevelUp";
    hidden.push_back(out.levelUpEffect);
    tops.push_back(out.levelUpEffect);

    // The level-up panel over a dimmed screen.
    SceneObject* panel = b.Fill("LevelUpPanel", root);
    Image* dim = b.AddImage(panel, "");
    dim->color = kDim;
    dim->raycastTarget = true;
    panel->GetComponent<UIRect>()->respectSafeArea = true;
    out.levelUpPanel = panel;
    out.headline = b.Label("LevelHeadline", panel, "YOU ARE LEVEL 2", 80, {0.5f, 1}, {0, -400}, {1000, 120});
    out.headline->color = kGold;
    out.headline->outlineWidth = 6;
    out.spellButton = panel->AddComponent<SpellButton>();
    hidden.push_back(panel);
    tops.push_back(panel);

    // Below the headline, clear of the HUD rows; the re-roll button and the owned spells
    // fill the bottom.
    SceneObject* cardsParent = b.Node("AbilityButtons", panel, {0.5f, 1}, {0, -470}, {1000, 850}, {0.5f, 1});
    out.spellButton->AbilityButtonsParent = cardsParent;
    hidden.push_back(cardsParent);
    for (int i = 0; i < 3; ++i) {
        const std::string n = "SpellCard" + std::to_string(i);
        constexpr float kCardH = 270;
        Button* cardButton = b.MakeButton(n, cardsParent, "", "sprites/ui/panel.svg", {0.5f, 1},
                                          {0, -(kCardH / 2 + float(i) * (kCardH + 20))}, {1000, kCardH});
        SceneObject* card = &cardButton->object();
        auto* child = card->AddComponent<SpellButtonChild>();
        child->playerAuraRef = ctx.auraAnchor;
        child->skillElementBG = b.Picture(n + "BG", card, "sprites/icons/card_bg_fire.svg", {0, 0.5f}, {160, 0}, {260, 260});
        child->skillIcon = b.Picture(n + "Icon", card, "", {0, 0.5f}, {160, 0}, {190, 190});
        child->skillLevelText = b.Label(n + "Level", card, "LEVEL 0", 44, {0, 1}, {560, -40}, {620, 52},
                                         platform::TextAlign::Left);
        child->skillNameText = b.Label(n + "Name", card, "", 56, {0, 1}, {560, -96}, {620, 64},
                                        platform::TextAlign::Left);
        child->skillDescriptionText = b.Label(n + "description", card, "", kBodyText, {0, 0}, {560, 76}, {620, 132},
                                               platform::TextAlign::Left);
        child->skillDescriptionText->wrap = true;
        child->skillDescriptionText->bold = false;
        cardButton->ignorePressesOnShow = kPressHoldOff;
        cardButton->AddListener([child] { child->ClickedButton(); });
        out.spellButton->abilityButtons.push_back(cardButton);
        out.cards.push_back(child);
    }

    // Re-roll for an advertisement.
    out.rerollButton = b.MakeButton("RerollButton", panel, "", "sprites/ui/button_secondary.svg", {0.5f, 0}, {0, 520},
                                    {560, kButtonHeight});
    SceneObject* reroll = &out.rerollButton->object();
    b.Picture("RerollAdIcon", reroll, "sprites/icons/ad_video.svg", {0, 0.5f}, {80, 0}, {96, 96});
    b.Label("RerollLabel", reroll, "REROLL", kLabelText, {0.5f, 0.5f}, {50, 0}, {380, 100});
    out.rerollButton->ignorePressesOnShow = kPressHoldOff;
    out.spellButton->rerollButton = out.rerollButton;
    SpellButton* panelLogic = out.spellButton;
    out.rerollButton->AddListener([panelLogic] { panelLogic->RerollClick(); });
    hidden.push_back(reroll);

    // Owned spells: the starting spell, six more, and the four uniques below them.
    // Tall enough for the badges under the top row to clear the unique row below.
    SceneObject* owned = b.Node("OwnedAbilities", panel, {0.5f, 0}, {0, 35}, {1040, 410}, {0.5f, 0});
    b.AddImage(owned, "sprites/ui/panel.svg", true);
    b.Label("OwnedTitle", owned, "YOUR SPELLS", kBodyText, {0.5f, 1}, {0, -34}, {600, 52});
    out.ownedAbilities = owned->AddComponent<OwnedSpells>();
    out.ownedAbilities->firstSlot = &MakeSlot(b, "OwnedSlotFirst", owned, {34, -72}, false)->object();
    for (int i = 0; i < 6; ++i) {
        OwnedSpellSlot* slot = MakeSlot(b, "OwnedSlot" + std::to_string(i), owned, {34 + float(i + 1) * 142, -72}, false);
        out.ownedAbilities->emptyOwnedAbilitiesList.push_back(&slot->object());
        hidden.push_back(slot->LevelBG);  // badges appear as spells fill the slots
    }
    for (int i = 0; i < 4; ++i) {
        OwnedSpellSlot* slot = MakeSlot(b, "UniqueSlot" + std::to_string(i), owned, {34 + float(i) * 130, -268}, true);
        out.ownedAbilities->emptyOwnedUniqueAbilitiesList.push_back(&slot->object());
    }
    // What the locked slots are for, beside them: two lines, under the top row's badges.
    auto* uniqueHint = b.Label("UniqueHint", owned, "Unique: 3 spells at LV5 unlock one", kBodyText, {0, 1},
                               {792, -328}, {456, 120}, platform::TextAlign::Left);
    uniqueHint->wrap = true;
    uniqueHint->color = kGold;
    out.spellButton->ownedAbilities = owned;
    hidden.push_back(owned);

    // Upgrade pop-up, a child of the panel: closing it closes the panel.
    SceneObject* popup = b.Node("UpgradePopup", panel, {0.5f, 0.5f}, {0, 40}, {960, 1320});
    b.AddImage(popup, "sprites/ui/panel.svg", true)->raycastTarget = true;
    auto* up = popup->AddComponent<SpellUpgradeButton>();
    out.upgradePopup = up;
    out.spellButton->UpgradeUI = popup;
    up->skillName = b.Label("UpgradeName", popup, "", kTitleText, {0.5f, 1}, {0, -80}, {860, 90});
    up->skillName->color = kGold;
    for (int side = 0; side < 2; ++side) {
        const bool after = side == 1;
        const std::string n = after ? "After" : "Before";
        const float x = after ? 230.0f : -230.0f;
        Image* border = b.Picture(n + "Border", popup, "", {0.5f, 1}, {x, -330}, {260, 260});
        Image* icon = b.Picture(n + "Icon", popup, "", {0.5f, 1}, {x, -330}, {210, 210});
        TextLabel* level = b.Label(n + "Level", popup, "LEVEL 1", kLabelText, {0.5f, 1}, {x, -500}, {340, 64});
        (after ? up->afterSkillBorder : up->beforeSkillBorder) = border;
        (after ? up->afterSkillIcon : up->beforeSkillIcon) = icon;
        (after ? up->afterSkillLevel : up->beforeSkillLevel) = level;
    }
    b.Label("UpgradeArrow", popup, "\u25B6", 96, {0.5f, 1}, {0, -330}, {120, 120})->color = kGold;
    up->skillUpgradeText = b.Label("UpgradeText", popup, "", kBodyText, {0.5f, 1}, {0, -700}, {840, 260});
    up->skillUpgradeText->wrap = true;
    up->skillUpgradeText->bold = false;
    // Each button says what it gives. The free step sits at the foot, the advertisement's two
    // levels above it; from level 4 the free step is alone and the pop-up drops the empty row.
    constexpr float kAdRowHeight = 190;
    up->heightWithAdOffer = 1320;
    up->heightAlone = 1320 - kAdRowHeight;
    auto captionOf = [](Button* button) {
        return button->object().FindChild(button->object().name + "Label")->GetComponent<TextLabel>();
    };
    out.upgradeButton = b.MakeButton("UpgradeButton", popup, "LV 4 \u2192 5", "sprites/ui/button_primary.svg",
                                     {0.5f, 0}, {0, 140}, {620, kButtonHeight});
    up->upgradeCaption = captionOf(out.upgradeButton);
    out.adUpgradeButton = b.MakeButton("AdUpgradeButton", popup, "", "sprites/ui/button_primary.svg", {0.5f, 0},
                                       {0, 140 + kAdRowHeight}, {680, kButtonHeight});
    b.Picture("AdUpgradeIcon", &out.adUpgradeButton->object(), "sprites/icons/ad_video.svg", {0, 0.5f}, {80, 0}, {96, 96});
    up->ADUpgradeCaption = b.Label("AdUpgradeLabel", &out.adUpgradeButton->object(), "LV 1 \u2192 3", kLabelText,
                                   {0.5f, 0.5f}, {50, 0}, {500, 100});
    out.noThanksButton = b.MakeButton("UpgradeNoThanksButton", popup, "LV 1 \u2192 2", "sprites/ui/button_secondary.svg",
                                      {0.5f, 0}, {0, 140}, {620, kButtonHeight});
    up->noThanksCaption = captionOf(out.noThanksButton);
    for (Button* choice : {out.upgradeButton, out.adUpgradeButton, out.noThanksButton})
        choice->ignorePressesOnShow = kPressHoldOff;
    up->upgradeButton = out.upgradeButton;
    up->ADUpgradeButton = out.adUpgradeButton;
    up->noThanksButton = out.noThanksButton;
    // The free upgrade does not resume by itself; the level system does, right after it.
    out.upgradeButton->AddListener([up] { up->ClickUpgradeLv1(); });
    out.upgradeButton->AddListener([] { LevelSystem::Instance()->ResumeGame(); });
    out.adUpgradeButton->AddListener([up] { up->ClickAdUpgrade(); });
    out.noThanksButton->AddListener([up] { up->ClickNoThanks(); });
    hidden.push_back(popup);

    // Last child of the panel so it draws over the cards and the pop-up; a tap closes it.
    Button* notice = b.MakeButton("NoAdNotice", panel, "NO ADVERTISEMENT AVAILABLE", "sprites/ui/banner.svg",
                                  {0.5f, 0.5f}, {0, -420}, {900, 160});
    out.noAdNotice = &notice->object();
    SceneObject* noticeObj = out.noAdNotice;
    notice->AddListener([noticeObj] { noticeObj->SetActive(false); });
    out.spellButton->noAdNotice = noticeObj;
    up->noAdNotice = noticeObj;
    hidden.push_back(noticeObj);

    // Skill tree: two pages, tabs and a close button; freezes the game while open.
    SceneObject* tree = b.Fill("SkillTree", root);
    Image* treeDim = b.AddImage(tree, "");
    treeDim->color = kDim;
    treeDim->raycastTarget = true;
    tree->GetComponent<UIRect>()->respectSafeArea = true;
    out.skillTree = tree->AddComponent<SkillTreeUI>();
    b.Label("SkillTreeTitle", tree, "SKILL TREE", 80, {0.5f, 1}, {0, -390}, {900, 110})->color = kGold;
    Button* lightTab = b.MakeButton("LightTab", tree, "LIGHT", "sprites/ui/tab_on.svg", {0.5f, 1}, {-240, -530},
                                    {440, kButtonHeight});
    Button* darkTab = b.MakeButton("DarkTab", tree, "DARK", "sprites/ui/tab_off.svg", {0.5f, 1}, {240, -530},
                                   {440, kButtonHeight});
    // A spell cell: its icon and, beside it, the level owned this run.
    auto cell = [&b](SceneObject* parent, const std::string& name, const std::string& spell, Vec2 at, float side) {
        SkillTreePage::SpellCell c;
        c.spell = spell;
        c.icon = b.Picture(name + "Icon", parent, "", {0, 1}, at, {side, side});
        c.level = b.Label(name + "Level", parent, "-", kBodyText, {0, 1}, {at.x + side * 0.5f + 50, at.y}, {100, 56},
                          platform::TextAlign::Left);
        return c;
    };
    // A unique spell: its icon and name, the three spells it needs, and how far the run is.
    // The spells it needs come from its recipe when the page refreshes.
    auto uniqueRow = [&](SceneObject* page, const std::string& name, size_t unique, float y) {
        SkillTreePage::UniqueRow r;
        r.unique = unique;
        SceneObject* row = b.Node(name, page, {0.5f, 1}, {0, y}, {940, 200});
        b.AddImage(row, "sprites/icons/border_unique.svg", true);
        r.icon = b.Picture("Icon", row, "", {0, 0.5f}, {100, 0}, {140, 140});
        r.name = b.Label("Name", row, name, kLabelText, {0, 1}, {420, -40}, {440, 60}, platform::TextAlign::Left);
        for (size_t k = 0; k < 3; ++k)
            r.needs[k] = cell(row, "Needs" + std::to_string(k), "", {240 + 190 * float(k), -125}, 80);
        r.progress = b.Label("Progress", row, "0/3 AT LV5", kBodyText, {1, 1}, {-140, -40}, {260, 60},
                             platform::TextAlign::Right);
        r.progress->color = kGold;
        return r;
    };
    for (int i = 0; i < 2; ++i) {
        const bool dark = i == 1;
        // The dark page holds two rows: a shorter panel, top edge level with the light page's.
        const float height = dark ? 860 : 1040;
        SceneObject* page = b.Node(dark ? "DarkPage" : "LightPage", tree, {0.5f, 0.5f}, {0, -170 + (1040 - height) / 2},
                                   {980, height});
        b.AddImage(page, "sprites/ui/panel.svg", true);
        auto* logic = page->AddComponent<SkillTreePage>();
        if (!dark) {
            const struct {
                const char* element;
                std::array<const char*, 3> spells;  // template names
            } rows[] = {{"FIRE", {"Fireball", "FireOrbit", "Meteor"}},
                        {"ICE", {"IceLance", "Blizzard", "IceBomb"}},
                        {"EARTH", {"EarthStomp", "EarthQuake", "EarthShield"}},
                        {"STORM", {"ChainLightning", "Tornado", "LightningShield"}}};
            for (size_t r = 0; r < 4; ++r) {
                float y = -90 - 125 * float(r);
                b.Label(std::string("Element") + rows[r].element, page, rows[r].element, kLabelText, {0, 1}, {130, y},
                        {200, 60}, platform::TextAlign::Left)->color = kGold;
                for (size_t k = 0; k < 3; ++k)
                    logic->spells.push_back(cell(page, std::string(rows[r].element) + std::to_string(k),
                                                 rows[r].spells[k], {330 + 220 * float(k), y}, 100));
            }
            b.Label("UniqueCaption", page, "UNIQUE: THREE SPELLS AT LV5 CALL ONE", kBodyText, {0.5f, 1}, {0, -575},
                    {900, 56});
            logic->uniques.push_back(uniqueRow(page, "Laser Beam", 0, -700));
            logic->uniques.push_back(uniqueRow(page, "Solar Aura", 1, -910));
        } else {
            b.Label("DarkPageText", page, "Shadow and void: three spells at LV5 call each one", kBodyText, {0.5f, 1},
                    {0, -130}, {880, 100})->wrap = true;
            logic->uniques.push_back(uniqueRow(page, "Dark Hand", 2, -330));
            logic->uniques.push_back(uniqueRow(page, "Black Hole", 3, -650));
        }
        (dark ? out.skillTree->DarkUI : out.skillTree->LightUI) = page;
        if (dark) hidden.push_back(page);
    }
    SkillTreeUI* treeLogic = out.skillTree;
    lightTab->AddListener([treeLogic, lightTab, darkTab] {
        treeLogic->ShowLightUI();
        lightTab->object().GetComponent<Image>()->sprite = "sprites/ui/tab_on.svg";
        darkTab->object().GetComponent<Image>()->sprite = "sprites/ui/tab_off.svg";
    });
    darkTab->AddListener([treeLogic, lightTab, darkTab] {
        treeLogic->ShowDarkUI();
        lightTab->object().GetComponent<Image>()->sprite = "sprites/ui/tab_off.svg";
        darkTab->object().GetComponent<Image>()->sprite = "sprites/ui/tab_on.svg";
    });
    out.skillTreeCloseButton = b.MakeButton("SkillTreeClose", tree, "CLOSE", "sprites/ui/button_secondary.svg",
                                            {0.5f, 0}, {0, 140}, {520, kButtonHeight});
    out.skillTreeCloseButton->AddListener([treeLogic] { treeLogic->CloseSkillTree(); });
    hidden.push_back(tree);
    tops.push_back(tree);

    out.itemInfo = ItemInfoUI::Instance();

    for (SceneObject* t : tops) ShowTree(t, hidden);
}

void ConnectLevelUpPanels(const LevelUpPanelRefs& refs, LevelSystem& levelSystem, SpellManager& abilityManager,
                          platform::Button* skillTreeButton) {
    levelSystem.spellButtonsUI = refs.levelUpPanel;
    levelSystem.xpBar = refs.xpBar;
    levelSystem.currentLevelText = refs.levelText;
    levelSystem.levelUpEffect = refs.levelUpEffect;
    levelSystem.levelTextOnUpgrade = refs.headline;
    levelSystem.skillTreeButton = skillTreeButton;
    refs.spellButton->abilityManagerRef = &abilityManager;
    refs.upgradePopup->abilityManagerRef = &abilityManager;
    refs.ownedAbilities->abilityManagerRef = &abilityManager;
    for (SpellButtonChild* card : refs.cards) {
        card->abilityManagerRef = &abilityManager;
        if (!card->playerAuraRef) card->playerAuraRef = abilityManager.playerAura;
    }
    if (skillTreeButton) refs.skillTree->skillTreeButton = &skillTreeButton->object();
}

}  // namespace hexfall
