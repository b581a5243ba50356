/*
 * Checks the spell pooler and the sound pool through the queue each keeps per spell record. The
 * pooler tests register their templates first and then start the manager, which fills the pools; a
 * copy leaves the front of its queue on Take and joins the back on Return. The sound tests
 * activate their pool object once its template and records are set, then play through it and watch
 * copies leave and rejoin.
 */
#include <gtest/gtest.h>
#include "SpellWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "spells/PooledSpellSound.h"
#include "spells/behaviours/Aura.h"
#include "spells/behaviours/Impact.h"

namespace hexfall::test {
namespace {

using platform::SceneObject;

class PoolerTest : public SpellWorld {};

TEST_F(PoolerTest, OnePoolOfTwentyInactiveCopiesPerNonAuraTemplate) {
    // 12 base and 4 unique templates, 3 of them auras.
    std::vector<std::string> auras = {"Base2", "Base7", "Unique1"};
    // Indices 0 to 11 give Base0 to Base11 and 12 to 15 give Unique0 to Unique3, so 16 templates
    // less 3 auras leave the 13 pools expected below.
    for (int i = 0; i < 16; ++i) {
        std::string name = (i < 12 ? "Base" : "Unique") + std::to_string(i < 12 ? i : i - 12);
        bool aura = std::find(auras.begin(), auras.end(), name) != auras.end();
        auto* r = Record(name, [aura](SpellRecord& a) { a.abilityType = aura ? AbilityType::Aura : AbilityType::Impact; });
        SceneObject* t = aura ? Template<Aura>(name, r, 1) : Template<Impact>(name, r);
        (i < 12 ? manager->baseAbilities : manager->uniqueAbilities).push_back(t);
    }
    StartManager();
    EXPECT_EQ(pooler->object().childCount(), 13u);
    EXPECT_EQ(pooler->AbilityDataBase.size(), 13u);
    std::vector<SceneObject*> all = manager->baseAbilities;
    all.insert(all.end(), manager->uniqueAbilities.begin(), manager->uniqueAbilities.end());
    for (auto* t : all) {
        const SpellRecord* r = SpellManager::RecordOf(t);
        if (r->abilityType == AbilityType::Aura) {
            // Walks the children by hand because PoolObject fails the test when a pool is absent,
            // and absence is what is wanted here.
            for (auto* c : pooler->object().children()) EXPECT_NE(c->name, t->name + "Pool");
            EXPECT_EQ(pooler->AbilityDataBase.count(r), 0u) << t->name;
            continue;
        }
        SceneObject* pool = PoolObject(t->name + "Pool");
        ASSERT_NE(pool, nullptr) << t->name;
        EXPECT_EQ(pool->childCount(), 20u);
        EXPECT_EQ(ActiveChildren(pool), 0u);
        EXPECT_EQ(pooler->AbilityDataBase[r].size(), 20u);
    }
}

TEST_F(PoolerTest, AReturnedCopyIsTakenLastAndNeverQueuedTwice) {
    auto* r = Record("Bolt");
    manager->baseAbilities = {Template<Impact>("Bolt", r)};
    StartManager();
    auto& queue = pooler->AbilityDataBase[r];
    SceneObject* first = pooler->Take(r);
    // The queue is held by reference, so it is down to 19 copies here and its front is the one the
    // next Take must give.
    SceneObject* second = queue.front();
    pooler->Return(r, first);
    pooler->Return(r, first);  // already back: nothing
    EXPECT_EQ(queue.size(), 20u);
    EXPECT_EQ(queue.back(), first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pooler->Take(r), second);
    // Drain: the returned copy comes out last.
    SceneObject* last = nullptr;
    while (!queue.empty()) last = pooler->Take(r);
    EXPECT_EQ(last, first);
    EXPECT_EQ(pooler->Take(r), nullptr);
}

class SoundPoolTest : public SpellWorld {
protected:
    SpellSoundPool* audio = nullptr;
    SpellRecord* withClip = nullptr;
    SpellRecord* silent = nullptr;
    void SetUp() override {
        SpellWorld::SetUp();
        withClip = Record("Meteor");
        silent = Record("Quiet");
        auto clip = std::make_shared<platform::AudioClip>();
        clip->sampleRate = 1000;
        clip->samples.assign(1500, 0);  // 1.5 s
        withClip->skillAudio = clip;
        SceneObject* sound = engine.CreateTemplate("Sound", [](SceneObject& o) {
            o.AddComponent<platform::AudioSource>();
            o.AddComponent<PooledSpellSound>();
        }, false);
        auto* ao = engine.CreateObject("AudioManager");
        // Kept inactive while the component is added and filled in: the pools are built on
        // activation, from the template and records set by then.
        ao->SetActive(false);
        audio = ao->AddComponent<SpellSoundPool>();
        audio->soundTemplate = sound;
        audio->abilities = {withClip, silent};
        ao->SetActive(true);
    }
};

TEST_F(SoundPoolTest, CopiesAreNamedAfterTheAssetAndCarryItsClip) {
    ASSERT_EQ(audio->object().childCount(), 2u);
    SceneObject* pool = audio->object().GetChild(0);
    EXPECT_EQ(pool->name, "MeteorPool");
    EXPECT_EQ(pool->childCount(), 20u);
    EXPECT_EQ(pool->GetChild(0)->name, "MeteorAudioClip");
    EXPECT_EQ(pool->GetChild(0)->GetComponent<platform::AudioSource>()->clip, withClip->skillAudio);
    EXPECT_EQ(ActiveChildren(pool), 0u);
}

// PlaySound takes the front copy and puts it back within the same call: no frame is stepped here,
// yet the queue holds 20 again with that copy at its back.
TEST_F(SoundPoolTest, ACopyWithoutAClipReturnsAtOnce) {
    auto& queue = audio->skillAudioClips[silent];
    SceneObject* front = queue.front();
    audio->PlaySound(silent);
    EXPECT_FALSE(front->activeSelf());
    EXPECT_EQ(queue.size(), 20u);
    EXPECT_EQ(queue.back(), front);
}

TEST_F(SoundPoolTest, ACopyReturnsOnlyAfterScaledTimeHasRunItsClip) {
    auto& queue = audio->skillAudioClips[withClip];
    SceneObject* front = queue.front();
    engine.holds().Take("frozen");
    audio->PlaySound(withClip);
    EXPECT_TRUE(front->activeSelf());
    // Five seconds is well past the 1.5 s clip, so a copy timed by unscaled time would already be
    // back.
    Run(5);  // paused: no scaled time passes
    EXPECT_TRUE(front->activeSelf());
    EXPECT_EQ(queue.size(), 19u);
    engine.holds().Release("frozen");
    // 1.4 s stops short of the clip's end; the 0.2 s that follows makes 1.6 s, just past it.
    Run(1.4f);
    EXPECT_TRUE(front->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(front->activeSelf());
    EXPECT_EQ(queue.back(), front);
    audio->PlaySound(Record("Unlisted"));  // no pool: nothing happens
}

}  // namespace
}  // namespace hexfall::test
