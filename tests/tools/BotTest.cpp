// The bot's cached enemy and flower lists stay what a full find returns while the scene churns:
// objects come and go (each removal moves another object into its place), most of them neither.
#include <gtest/gtest.h>
#include "enemies/Enemy.h"
#include "enemies/Flower.h"
#include "platform/core/Engine.h"
#include "tools/Bot.h"

namespace hexfall {
namespace {

class StillBot : public Bot {
public:
    const char* name() const override { return "still"; }

protected:
    platform::Vec2 Steer(platform::Engine&, platform::Vec2) override { return {0, 0}; }
};

TEST(BotLists, FollowTheScene) {
    platform::Engine e;
    // Kept inactive: the enemies and flowers need no game around them, and finds still see them.
    platform::SceneObject* holder = e.CreateObject("holder");
    holder->SetActive(false);
    StillBot bot;
    std::vector<platform::SceneObject*> made;
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 100u; };
    auto make = [&] {
        platform::SceneObject* o = e.CreateObject("o", holder);
        uint32_t kind = next() % 4;
        if (kind == 0) o->AddComponent<Enemy>();
        if (kind == 1) o->AddComponent<Flower>();
        made.push_back(o);
    };
    for (int i = 0; i < 40; ++i) make();
    for (int round = 0; round < 30; ++round) {
        // Some go (from the middle, so others move) and some come; the count changes, which is
        // when the bot looks again.
        int come = int(next() % 3), go = come + (round % 2 ? 1 : -1) * int(1 + next() % 2);
        for (int k = 0; k < go && !made.empty(); ++k) {
            size_t victim = next() % made.size();
            e.Destroy(made[victim]);
            made.erase(made.begin() + long(victim));
        }
        for (int k = 0; k < come; ++k) make();
        e.Step(1.0f / 60);
        EXPECT_EQ(bot.enemies(e), e.FindObjectsOfType<Enemy>(true)) << "round " << round;
        EXPECT_EQ(bot.flowers(e), e.FindObjectsOfType<Flower>(true)) << "round " << round;
    }
}

}  // namespace
}  // namespace hexfall
