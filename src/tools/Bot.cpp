#include "tools/Bot.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "enemies/Flower.h"
#include "game/GameOverScreen.h"
#include "game/MoveHint.h"
#include "game/Player.h"
#include "platform/ui/Button.h"
#include "progression/SpellButton.h"
#include "progression/SpellButtonChild.h"
#include "progression/SpellUpgradeButton.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "tools/BotHuman.h"
#include "tools/BotIdle.h"
#include "tools/BotKite.h"
#include "tools/BotNone.h"

namespace hexfall {

using platform::SceneObject;
using platform::Vec2;

namespace {

platform::Button* FindButton(SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name)
        if (auto* b = root->GetComponent<platform::Button>()) return b;
    for (auto* c : root->children())
        if (auto* b = FindButton(c, name)) return b;
    return nullptr;
}

bool Shown(platform::Button* b) { return b && b->isActiveAndEnabled() && b->interactable; }

// The spells whose level 5 unlocks a unique spell, for each recipe.
std::vector<std::vector<SceneObject*>> Groups(const SpellManager& m) {
    std::vector<std::vector<SceneObject*>> groups;
    for (const UniqueRecipe& r : m.uniqueRecipes) groups.push_back(r.needs);
    return groups;
}

}  // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed) {
    if (name == "idle") return std::make_unique<BotIdle>();
    if (name == "kite") return std::make_unique<BotKite>();
    if (name == "human") return std::make_unique<BotHuman>(seed);
    if (name == "none") return std::make_unique<BotNone>();
    return nullptr;
}

// Keeps the lists equal to what a full find would return, without one: the scene's objects
// change often in a fight (numbers, spell parts), its enemies and flowers rarely. Leavers are
// dropped, objects made since the last look are searched, and the lists are put back in the
// engine's object order.
template <class T>
void Bot::Update(std::vector<T*>& list, std::vector<T*>& fresh) {
    list.erase(std::remove_if(list.begin(), list.end(), [](T* t) { return t->object().destroyed(); }), list.end());
    list.insert(list.end(), fresh.begin(), fresh.end());
    fresh.clear();
    auto before = [](T* a, T* b) { return a->object().registryIndex() < b->object().registryIndex(); };
    if (!std::is_sorted(list.begin(), list.end(), before)) std::stable_sort(list.begin(), list.end(), before);
}

void Bot::Refresh(platform::Engine& engine) {
    if (engine.objectCount() == seenObjects_) return;
    seenObjects_ = engine.objectCount();
    if (engine.unloadCount() != seenUnloads_) {
        // A new scene: what the lists held is gone.
        seenUnloads_ = engine.unloadCount();
        enemies_.clear();
        flowers_.clear();
        seenNewestId_ = 0;
    }
    for (const auto& o : engine.objects()) {
        if (o->id() <= seenNewestId_ || o->destroyed()) continue;
        for (Enemy* e : o->GetComponents<Enemy>()) freshEnemies_.push_back(e);
        for (Flower* f : o->GetComponents<Flower>()) freshFlowers_.push_back(f);
    }
    seenNewestId_ = engine.newestObjectId();
    Update(enemies_, freshEnemies_);
    Update(flowers_, freshFlowers_);
    if (!panel_) panel_ = engine.FindObjectOfType<SpellButton>(true);
    if (!popup_) popup_ = engine.FindObjectOfType<SpellUpgradeButton>(true);
}

const std::vector<Enemy*>& Bot::enemies(platform::Engine& engine) {
    Refresh(engine);
    return enemies_;
}

const std::vector<Flower*>& Bot::flowers(platform::Engine& engine) {
    Refresh(engine);
    return flowers_;
}

void Bot::Tick(platform::Engine& engine) {
    Refresh(engine);
    if (!plays()) return;
    // A panel up means the game waits for an answer; steering then means nothing.
    if (AnswerPanels(engine)) return;
    Player* hero = Player::Instance();
    if (!hero || !hero->object().activeInHierarchy()) return;
    Vec2 d = Steer(engine, hero->object().position().xy());
    engine.intents().SetSteering(d);
    if ((d.x != 0 || d.y != 0) && !steered_) {
        steered_ = true;
        // The bot knows how to move: the first-run hint goes, without marking it learnt for
        // the player whose preferences these are.
        if (auto* hint = engine.FindObjectOfType<MoveHint>()) hint->object().SetActive(false);
    }
}

void Bot::Press(platform::Button* button) { platform::Time::intents().Press(button->object().name); }

bool Bot::AnswerPanels(platform::Engine&) {
    // Revive offer: declined (it costs an advertisement).
    if (GameOverScreen* screen = GameOverScreen::Instance(); screen && screen->ReviveUI && screen->ReviveUI->activeInHierarchy()) {
        if (auto* no = FindButton(screen->ReviveUI, "NoThanksButton"); Shown(no)) Press(no);
        return true;
    }
    // Upgrade pop-up: the free level, never the advertisement.
    if (popup_ && popup_->isActiveAndEnabled()) {
        if (Shown(popup_->noThanksButton)) Press(popup_->noThanksButton);
        else if (Shown(popup_->upgradeButton)) Press(popup_->upgradeButton);
        return true;
    }
    if (!panel_ || !panel_->isActiveAndEnabled() || !panel_->AbilityButtonsParent ||
        !panel_->AbilityButtonsParent->activeInHierarchy())
        return false;
    platform::Button* best = nullptr;
    int bestScore = 0;
    for (platform::Button* card : panel_->abilityButtons) {
        if (!Shown(card)) continue;
        auto* child = card->object().GetComponent<SpellButtonChild>();
        if (!child || !child->buttonAbility) continue;
        int score = CardScore(child->buttonAbility);
        if (!best || score > bestScore) {
            best = card;
            bestScore = score;
        }
    }
    if (best) Press(best);
    return true;
}

// Early on (fewer than kEarlySpells owned) a new spell beats any upgrade, as a player filling
// the bar would pick; later, upgrades that finish a group (all three owned) come first, the
// closer to the unlock the better, then new spells, then the other upgrades. Within each, a
// pull towards groups already started, and stronger spells first.
int Bot::CardScore(SceneObject* t) const {
    constexpr int kEarlySpells = 5;
    SpellManager* m = SpellManager::Instance();
    const SpellRecord* r = SpellManager::RecordOf(t);
    if (!m || !r) return 0;
    auto& owned = m->unlockedAbilities;
    auto isOwned = [&](SceneObject* s) { return s && std::find(owned.begin(), owned.end(), s) != owned.end(); };
    int groupLevels = 0, groupOwned = 0;
    for (auto& g : Groups(*m)) {
        if (std::find(g.begin(), g.end(), t) == g.end()) continue;
        for (auto* s : g) {
            groupLevels += m->LevelOf(SpellManager::RecordOf(s));
            groupOwned += isOwned(s) ? 1 : 0;
        }
    }
    bool early = int(owned.size()) < kEarlySpells;
    if (isOwned(t)) return (groupOwned == 3 && !early ? 3000 : 1000) + groupLevels * 10 + m->LevelOf(r);
    // A spell that deals no damage (a shield) counts as a middling one.
    int strength = r->abilityDamage > 0 ? std::min(r->abilityDamage / 5, 9) : 4;
    return (early ? 4000 : 2000) + groupLevels * 10 + strength;
}

}  // namespace hexfall
