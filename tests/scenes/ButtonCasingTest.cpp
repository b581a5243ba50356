// Every button caption of both scenes is written in capitals, so no screen mixes casings.
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include "meta/MenuRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// Captions are the labels named "...Label" under a button (cards carry other texts).
void CollectCaptions(platform::SceneObject* o, std::vector<std::string>& out) {
    for (auto* c : o->children()) {
        if (auto* l = c->GetComponent<platform::TextLabel>())
            if (c->name.size() >= 5 && c->name.compare(c->name.size() - 5, 5, "Label") == 0 && !l->text.empty())
                out.push_back(l->text);
        CollectCaptions(c, out);
    }
}

void ExpectCapitals(platform::Engine& engine, const char* scene) {
    size_t captions = 0;
    for (auto* b : engine.FindObjectsOfType<platform::Button>(true)) {
        std::vector<std::string> texts;
        CollectCaptions(&b->object(), texts);
        for (const auto& t : texts) {
            ++captions;
            for (char ch : t) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch))) << scene << ": " << t;
        }
    }
    EXPECT_GT(captions, 5u) << scene;
}

TEST(ButtonCasing, EveryCaptionInCapitals) {
    {
        MenuRig menu;
        ExpectCapitals(menu.engine, "main menu");
    }
    GameSceneRig game;
    ExpectCapitals(game.engine, "game");
}

}  // namespace
}  // namespace hexfall::test
