// The game scene drawn frame after frame with a text budget that is always spent (a phone's
// browser far behind): the HUD's counts never go blank, and no panel shows a button without
// its caption.
#include <map>
#include <set>
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "progression/SpellButton.h"
#include "progression/SpellButtonChild.h"
#include "spells/SpellManager.h"
#include "support/DrawnTexts.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// A software target the size of the rig's output, reading the build's fonts and sprites.
struct ScreenTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, PlayerInput::kW, PlayerInput::kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~ScreenTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

struct DrawnGame {
    GameSceneRig rig;
    ScreenTarget target;
    testsupport::DrawnTexts drawn{target.renderer};
    std::multiset<std::string> shown;

    void Frame() {
        rig.Frame();
        shown = drawn.DrawFrame(PlayerInput::kW, PlayerInput::kH);
    }
    // Frames until `o` is on screen; then `shown` holds that first frame's texts.
    bool FramesUntilShown(platform::SceneObject* o, int most = 120) {
        for (int i = 0; i < most; ++i) {
            Frame();
            if (o->activeInHierarchy()) return true;
        }
        return false;
    }
    // Every caption of every button on screen under `root` was drawn this frame.
    void ExpectCaptionsShown(platform::SceneObject* root, const char* what) {
        int buttons = 0;
        for (auto& o : rig.engine.objects()) {
            if (!o->activeInHierarchy() || !(o.get() == root || o->IsChildOf(root))) continue;
            auto* label = o->GetComponent<platform::TextLabel>();
            if (!label || label->text.empty()) continue;
            bool onButton = false;
            for (platform::SceneObject* up = o.get(); up && !onButton; up = up->parent())
                onButton = up->GetComponent<platform::Button>() != nullptr;
            if (!onButton) continue;
            ++buttons;
            EXPECT_GE(shown.count(label->text), 1u) << what << ": \"" << label->text << "\" missing on its button";
        }
        EXPECT_GT(buttons, 0) << what;
    }
};

TEST(TextUnderSlowFrames, HudCountsNeverGoBlank) {
    DrawnGame g;
    ASSERT_NE(g.target.renderer, nullptr);
    g.Frame();  // the first picture, with time to spare
    g.drawn.SetTextBudget(0);
    struct Watched {
        const char* name;
        platform::TextLabel* label;
        std::string lastShown;
        int changes = 0;
    };
    std::vector<Watched> hud;
    for (const char* name : {"TimerText", "Kills", "Gold"}) {
        auto* label = g.rig.Named(name)->GetComponent<platform::TextLabel>();
        ASSERT_NE(label, nullptr) << name;
        ASSERT_GE(g.shown.count(label->text), 1u) << name;
        hud.push_back({name, label, label->text});
    }
    // The clock and the gold change together on each second; the spells' kills in between.
    // Texts are told apart by their strings, and two labels may show the same one ("2" kills
    // while the gold turns 2): each drawn copy stands for one label. A label whose text is not
    // drawn at all still shows its last one, so those take their copies first.
    for (int frame = 0; frame < 200; ++frame) {
        g.Frame();
        std::multiset<std::string> left = g.shown;
        auto take = [&](const std::string& text) {
            auto it = left.find(text);
            if (it == left.end()) return false;
            left.erase(it);
            return true;
        };
        std::vector<Watched*> drawnNow;
        for (Watched& w : hud) {
            if (g.shown.count(w.label->text)) drawnNow.push_back(&w);
            else EXPECT_TRUE(take(w.lastShown)) << w.name << " blank at frame " << frame;
        }
        for (Watched* w : drawnNow) {
            if (take(w->label->text)) {
                if (w->label->text != w->lastShown) ++w->changes;
                w->lastShown = w->label->text;
            } else {
                EXPECT_TRUE(take(w->lastShown)) << w->name << " blank at frame " << frame;
            }
        }
    }
    for (const Watched& w : hud) {
        if (std::string(w.name) == "Kills") continue;  // how many die is up to the crowd
        EXPECT_GE(w.changes, 3) << w.name << " kept an old text";
    }
}

TEST(TextUnderSlowFrames, PanelsOpenWithTheirButtonsCaptioned) {
    DrawnGame g;
    ASSERT_NE(g.target.renderer, nullptr);
    g.Frame();
    g.drawn.SetTextBudget(0);

    // A level-up: the cards, then the upgrade pop-up of the owned starting spell.
    platform::SceneObject* panel = g.rig.levels().spellButtonsUI;
    g.rig.levels().AddExperience(g.rig.levels().neededXP - g.rig.levels().totalXP);
    ASSERT_TRUE(g.FramesUntilShown(panel));
    g.ExpectCaptionsShown(panel, "level-up cards");
    auto* offer = panel->GetComponent<SpellButton>();
    SpellManager& manager = *SpellManager::Instance();
    offer->abilityButtons[0]->object().GetComponent<SpellButtonChild>()->buttonAbility = manager.unlockedAbilities.front();
    offer->AbilityButtonsParent->SetActive(false);
    offer->AbilityButtonsParent->SetActive(true);
    for (int i = 0; i < 30; ++i) g.Frame();  // past the hold-off of presses as the panel opens
    g.rig.Tap(&offer->abilityButtons[0]->object());
    ASSERT_TRUE(g.FramesUntilShown(offer->UpgradeUI));
    g.ExpectCaptionsShown(offer->UpgradeUI, "upgrade pop-up");
    for (int i = 0; i < 30; ++i) g.Frame();
    g.rig.Tap(offer->UpgradeUI->FindChild("UpgradeNoThanksButton"));
    for (int i = 0; i < 90; ++i) g.Frame();
    ASSERT_FALSE(panel->activeInHierarchy());

    // The hero falls: the revive offer, declined, then the game-over panel.
    g.rig.HeroFalls();
    platform::SceneObject* revive = g.rig.screen().ReviveUI;
    ASSERT_TRUE(g.FramesUntilShown(revive));
    g.ExpectCaptionsShown(revive, "revive offer");
    for (int i = 0; i < 30; ++i) g.Frame();
    g.rig.Tap(revive->FindChild("Panel")->FindChild("NoThanksButton"));
    platform::SceneObject* over = g.rig.screen().GameOverScreenObj;
    ASSERT_TRUE(g.FramesUntilShown(over));
    g.ExpectCaptionsShown(over, "game over");
}

}  // namespace
}  // namespace hexfall::test
