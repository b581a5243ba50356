// Sensor contacts: begin/end pairs, ends on deactivation and destruction, compound bodies,
// scaling triggers, and the layer matrix.
#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, DynamicBodyEnteringAndLeavingTriggerReportsBeginThenEndToBothParties) {
    SceneObject* zone = Object("zone", {0, 0});
    Box(zone, {1, 1}, true);
    Logged(zone);
    SceneObject* mover = Object("mover", {-3, 0});
    auto* rb = Body(mover);
    Circle(mover, 0.25f);
    Logged(mover);
    // Solid bodies touching each other are not reported.
    SceneObject* wall = Object("wall", {0, 5});
    Body(wall);
    Circle(wall, 0.5f);
    SceneObject* wall2 = Object("wall2", {0, 5.5f});
    Body(wall2);
    Circle(wall2, 0.5f);

    rb->SetVelocity({5, 0});
    Frames(20);  // x = -1: not yet in
    EXPECT_TRUE(log.empty());
    Frames(40);
    // Box2D decides which party is A; compare each event's pair as a set.
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    auto has = [&](size_t from, size_t to, const std::string& s) {
        return std::find(log.begin() + long(from), log.begin() + long(to), s) != log.begin() + long(to);
    };
    EXPECT_TRUE(has(0, 2, "zone+mover"));
    EXPECT_TRUE(has(0, 2, "mover+zone"));
    EXPECT_TRUE(has(2, 4, "zone-mover"));
    EXPECT_TRUE(has(2, 4, "mover-zone"));
    // The sensor did not stop the body.
    EXPECT_GT(mover->position().x, 1.0f);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f);
}

enum class Gone { Deactivated, Destroyed, ColliderDisabled };
struct EndCase {
    const char* name;
    bool removeTrigger;  // which party goes: the trigger or the body in it
    Gone how;
    BodyType kind = BodyType::Dynamic;  // of the body in the trigger
    // GoogleTest shows the case by name rather than as raw bytes.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, EndIsReportedToTheRemainingParty) {
    const EndCase& k = GetParam();
    SceneObject* zone = Object("zone", {0, 0});
    auto* zoneCollider = Circle(zone, 1, true);
    Logged(zone);
    SceneObject* enemy = Object("enemy", {0.5f, 0});
    Body(enemy, k.kind);
    auto* enemyCollider = Circle(enemy, 0.25f);
    Logged(enemy);
    Frames(1);
    ASSERT_EQ(TakeLog().size(), 2u);

    SceneObject* gone = k.removeTrigger ? zone : enemy;
    SceneObject* stays = k.removeTrigger ? enemy : zone;
    switch (k.how) {
        case Gone::Deactivated: gone->SetActive(false); break;
        case Gone::Destroyed: engine.Destroy(gone); break;
        case Gone::ColliderDisabled: (k.removeTrigger ? static_cast<Collider2D*>(zoneCollider) : enemyCollider)->SetEnabled(false); break;
    }
    Frames(2);
    std::vector<std::string> expected{stays->name + "-" + gone->name};
    if (k.how == Gone::ColliderDisabled) expected.push_back(gone->name + "-" + stays->name);  // its object still listens
    auto got = TakeLog();
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);

    if (k.how == Gone::Destroyed) {
        EXPECT_TRUE(gone->destroyed());
        return;
    }
    // Coming back starts the contact again.
    if (k.how == Gone::Deactivated) gone->SetActive(true);
    else (k.removeTrigger ? static_cast<Collider2D*>(zoneCollider) : enemyCollider)->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Parties, ContactEndTest,
                         ::testing::Values(EndCase{"TriggerDeactivated", true, Gone::Deactivated},
                                           EndCase{"BodyDeactivated", false, Gone::Deactivated},
                                           EndCase{"TriggerDestroyed", true, Gone::Destroyed},
                                           EndCase{"BodyDestroyed", false, Gone::Destroyed},
                                           EndCase{"TriggerColliderDisabled", true, Gone::ColliderDisabled},
                                           EndCase{"BodyColliderDisabled", false, Gone::ColliderDisabled},
                                           EndCase{"CrowdTriggerDeactivated", true, Gone::Deactivated, BodyType::Crowd},
                                           EndCase{"CrowdAgentDeactivated", false, Gone::Deactivated, BodyType::Crowd},
                                           EndCase{"CrowdTriggerDestroyed", true, Gone::Destroyed, BodyType::Crowd},
                                           EndCase{"CrowdAgentDestroyed", false, Gone::Destroyed, BodyType::Crowd},
                                           EndCase{"CrowdTriggerColliderDisabled", true, Gone::ColliderDisabled, BodyType::Crowd},
                                           EndCase{"CrowdAgentColliderDisabled", false, Gone::ColliderDisabled, BodyType::Crowd}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of a destroyed party arrives after the frame that destroyed it, with the other
// collider still readable and marked destroyed.
struct DestroyedCheck : Behaviour {
    bool sawDestroyed = false;
    int ends = 0;
    void OnContactEnd(Collider2D& other) override {
        ++ends;
        sawDestroyed = other.object().destroyed();
    }
};

TEST_F(PhysicsTest, DestroyedPartyIsReadableInTheEnd) {
    SceneObject* zone = Object("zone", {0, 0});
    Circle(zone, 1, true);
    auto* check = zone->AddComponent<DestroyedCheck>();
    SceneObject* enemy = Object("enemy", {0, 0});
    Body(enemy);
    Circle(enemy, 0.25f);
    Frames(1);
    engine.Destroy(enemy);
    Frames(1);  // destroyed at the end of this frame; its end is queued
    EXPECT_EQ(check->ends, 0);
    Frames(1);
    EXPECT_EQ(check->ends, 1);
    EXPECT_TRUE(check->sawDestroyed);
    EXPECT_EQ(world.bodyCount(), 1u);  // the zone's hidden body only
}

TEST_F(PhysicsTest, CompoundChildTriggerReportsToChildAndRigidbodyObject) {
    SceneObject* hero = Object("hero", {0, 0});
    hero->SetRotation(90);
    Body(hero);
    Circle(hero, 0.3f);
    Logged(hero);
    SceneObject* range = Object("range", {0, 0}, hero);
    range->SetLocalPosition({2, 0, 0});  // world (0, 2): rotated with the hero
    auto* trigger = Circle(range, 0.5f, true);
    Logged(range);
    EXPECT_EQ(trigger->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
    EXPECT_EQ(world.bodyCount(), 1u);  // the child is a fixture on the hero's body

    SceneObject* enemy = Object("enemy", {0, 2.2f});
    Body(enemy, BodyType::Kinematic);
    Circle(enemy, 0.2f);
    Logged(enemy);
    Frames(1);
    auto got = TakeLog();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"enemy+range", "hero+enemy", "range+enemy"}));

    // The child leaving alone ends the contact; the hero's own fixture stays.
    range->SetActive(false);
    Frames(1);
    got = TakeLog();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"enemy-range", "hero-enemy"}));
}

TEST_F(PhysicsTest, TriggerOnChildOfMovedParentFollowsIt) {
    SceneObject* parent = Object("parent", {0, 0});
    SceneObject* aura = Object("aura", {0, 0}, parent);
    Circle(aura, 0.5f, true);
    Logged(aura);
    SceneObject* enemy = Object("enemy", {5, 0});
    Body(enemy);
    Circle(enemy, 0.2f);
    Frames(1);
    parent->SetPosition({5, 0});  // only the parent moves
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"aura+enemy"}));
}

TEST_F(PhysicsTest, ScalingATriggerGrowsItInPlaceAndKeepsTheContact) {
    SceneObject* zone = Object("zone", {0, 0});
    Circle(zone, 0.5f, true);
    Logged(zone);
    SceneObject* enemy = Object("enemy", {1.2f, 0});
    Body(enemy);
    Circle(enemy, 0.5f);
    Frames(40);  // long enough for the enemy to fall asleep
    EXPECT_TRUE(log.empty());

    zone->SetLocalScale({2, 2, 1});  // radius 1: overlaps
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone+enemy"}));
    zone->SetLocalScale({2.5f, 1, 1});  // radius takes the larger axis
    Frames(3);
    EXPECT_TRUE(log.empty()) << "rescaling must not end and restart the contact: " << ::testing::PrintToString(log);
    auto found = world.OverlapCircleAll({0, 1.2f}, 0.01f, ~0u);
    EXPECT_EQ(found.size(), 1u);
    zone->SetLocalScale({0.5f, 0.5f, 1});
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone-enemy"}));
}

// ---------------------------------------------------------------- layers

class LayerTest : public PhysicsTest {
protected:
    void SetUp() override {
        LayerMask::DefineLayer(8, "Enemy");
        LayerMask::DefineLayer(9, "Hero");
        enemyLayer = LayerMask::NameToLayer("Enemy");
        heroLayer = LayerMask::NameToLayer("Hero");
    }
    int enemyLayer = -1, heroLayer = -1;
};

TEST_F(LayerTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(enemyLayer, 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask("Hero"), 1u << 9);
    EXPECT_EQ(LayerMask::GetMask("Nope"), 0u);
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "Hero", "Nope"}), (1u << 8) | (1u << 9));
    LayerMask::DefineLayer(32, "TooFar");
    LayerMask::DefineLayer(10, "Enemy");  // a name names one layer
    EXPECT_EQ(LayerMask::NameToLayer("TooFar"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::LayerToName(10), "");
}

TEST_F(LayerTest, MatrixTurnsContactsOffAndOn) {
    SceneObject* hero = Object("hero", {0, 0});
    hero->layer = heroLayer;
    Circle(hero, 1, true);
    Logged(hero);
    SceneObject* enemy = Object("enemy", {0.5f, 0});
    enemy->layer = enemyLayer;
    Body(enemy);
    Circle(enemy, 0.25f);
    // Solid pair on non-colliding layers passes through each other.
    SceneObject* a = Object("a", {10, 0});
    a->layer = enemyLayer;
    Body(a);
    Circle(a, 0.5f);
    SceneObject* b = Object("b", {10.2f, 0});
    b->layer = heroLayer;
    Body(b);
    Circle(b, 0.5f);

    world.SetLayerCollision(enemyLayer, heroLayer, false);
    EXPECT_FALSE(world.LayersCollide(heroLayer, enemyLayer));
    Frames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(b->position().x - a->position().x, 0.2f, 1e-4f);

    world.SetLayerCollision(enemyLayer, heroLayer, true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero+enemy"}));
    // A running contact ends when the matrix turns the pair off...
    world.SetLayerCollision(heroLayer, enemyLayer, false);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero-enemy"}));
    // ...and when an object moves to a layer that does not collide (seen at the next step).
    world.SetLayerCollision(heroLayer, enemyLayer, true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero+enemy"}));
    world.SetLayerCollision(heroLayer, 12, false);
    enemy->layer = 12;
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero-enemy"}));
    enemy->layer = enemyLayer;
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero+enemy"}));
}

}  // namespace
}  // namespace physics_test
