#pragma once
// A player without a person, for tool runs: answers the level-up cards and the revive offer,
// and steers. It gives the run intents, as a player's touches do (a steering direction,
// presses of buttons by name), never clicks. Ticked by the run between frames, so it sees the
// state the last frame left and nothing it does reads the clock.
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Engine.h"

namespace hexfall {

class Enemy;
}  // namespace hexfall
namespace platform {
class Button;
}
namespace hexfall {
class Flower;
class SpellButton;
class SpellUpgradeButton;

class Bot {
public:
    virtual ~Bot() = default;
    virtual const char* name() const = 0;
    // False for no bot at all: a person's input steers and answers.
    virtual bool plays() const { return true; }

    // Once before each frame.
    void Tick(platform::Engine& engine);

    // The live enemies and flowers of the scene, in the order the engine's finds give them
    // (cached; refreshed when the scene gains or loses objects).
    const std::vector<Enemy*>& enemies(platform::Engine& engine);
    const std::vector<Flower*>& flowers(platform::Engine& engine);

protected:
    // The direction to run (unit length or zero) from the hero's position.
    virtual platform::Vec2 Steer(platform::Engine& engine, platform::Vec2 hero) = 0;
    // Higher is better; the first card with the best score is taken.
    virtual int CardScore(platform::SceneObject* spellTemplate) const;

private:
    bool AnswerPanels(platform::Engine& engine);
    static void Press(platform::Button* button);
    void Refresh(platform::Engine& engine);
    template <class T>
    static void Update(std::vector<T*>& list, std::vector<T*>& fresh);

    SpellButton* panel_ = nullptr;
    SpellUpgradeButton* popup_ = nullptr;
    std::vector<Enemy*> enemies_;
    std::vector<Flower*> flowers_;
    std::vector<Enemy*> freshEnemies_;
    std::vector<Flower*> freshFlowers_;
    size_t seenObjects_ = size_t(-1);
    uint64_t seenNewestId_ = 0, seenUnloads_ = uint64_t(-1);
    bool steered_ = false;
};

// "idle", "kite", "human" or "none" (whose aim and card ties draw from its own generator, seeded from
// the run's seed); null for any other name.
std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed = 0);

}  // namespace hexfall
