// Crowd bodies in the world: trigger contacts of every trigger shape, layers, overlap queries,
// knock-backs through the body, the large agents, and seeded runs that repeat exactly.
#include <cmath>
#include <cstring>
#include <set>
#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// Runs crowd bodies through the whole engine: objects get rigidbodies and colliders, frames are
// stepped, and the tests read back contacts, positions and body counts. Agent turns an object into
// a crowd agent, and Logged makes an object write its contacts into the shared log, its own name
// first, with + for a begin and - for an end, so zone+agent is the zone's line. Reading with
// TakeLog also empties the log, so a later check sees only what happened since. The repeatability
// test stands apart: it builds its own engine and folds contacts and final positions into one
// hash.
class CrowdTest : public PhysicsTest {
protected:
    // Built inactive so the body is made as a crowd body from the start.
    Rigidbody2D* Agent(SceneObject* o, float radius, float mass = 1) {
        bool was = o->activeSelf();
        o->SetActive(false);
        auto* rb = Body(o, BodyType::Crowd, mass);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = radius;
        o->SetActive(was);
        return rb;
    }
};

enum class Zone { Circle, Box, TurnedBoxOnKinematicBody, ChildOfDynamicBody };
struct ZoneCase {
    const char* name;
    Zone zone;
    std::vector<std::string> begins;  // besides the agent's own
    friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

class CrowdZoneTest : public CrowdTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(CrowdZoneTest, AgentEnteringAndLeavingReportsBeginThenEndToBothParties) {
    const ZoneCase& k = GetParam();
    SceneObject* zone = Object("zone", {0, 0});
    switch (k.zone) {
        case Zone::Circle: Circle(zone, 1, true); break;
        case Zone::Box: Box(zone, {2, 2}, true); break;
        case Zone::TurnedBoxOnKinematicBody:
            zone->SetRotation(45);
            Body(zone, BodyType::Kinematic);
            Box(zone, {2, 2}, true);  // corners at +-1.41 on the path
            break;
        case Zone::ChildOfDynamicBody: {
            SceneObject* holder = Object("holder", {0, 5});
            Body(holder);
            // Setting the parent must leave the zone at the world origin, on the agent's path,
            // although the holder stands at (0, 5). The trigger then belongs to the holder's body,
            // so the holder hears its contacts too.
            zone->SetParent(holder);
            Circle(zone, 1, true);
            Logged(holder);
            break;
        }
    }
    Logged(zone);
    SceneObject* agent = Object("agent", {-3, 0});
    auto* rb = Agent(agent, 0.25f);
    Logged(agent);
    rb->SetVelocity({5, 0});
    // Each frame moves the agent 0.1, so after 10 its front edge is at -1.75, short of the turned
    // box's corner at -1.41. After 40 more it is at x = 2 and its back edge, at 1.75, has cleared
    // that box's far corner.
    Frames(10);  // x = -2: not yet in
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    Frames(40);
    // The order is checked as well: for the compound case zone+agent, holder+agent, agent+zone,
    // and then the same three with a minus. The trigger's side comes before the agent's.
    std::vector<std::string> want = k.begins;
    want.push_back("agent+zone");
    for (auto& s : k.begins) want.push_back(std::string(s).replace(s.find('+'), 1, "-"));
    want.push_back("agent-zone");
    EXPECT_EQ(log, want);
    // The trigger did not stop the agent.
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
    EXPECT_GT(agent->position().x, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CrowdZoneTest,
                         ::testing::Values(ZoneCase{"Circle", Zone::Circle, {"zone+agent"}},
                                           ZoneCase{"Box", Zone::Box, {"zone+agent"}},
                                           ZoneCase{"TurnedBox", Zone::TurnedBoxOnKinematicBody, {"zone+agent"}},
                                           ZoneCase{"CompoundChild", Zone::ChildOfDynamicBody, {"zone+agent", "holder+agent"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The begin comes in the step the agent first overlaps: a box corner is not a circle.
TEST_F(CrowdTest, BeginFollowsTheShapeNotItsBounds) {
    SceneObject* zone = Object("zone", {0, 0});
    zone->SetRotation(45);
    Box(zone, {2, 2}, true);
    Logged(zone);
    SceneObject* agent = Object("agent", {1.2f, 1.2f});  // inside the bounds, outside the diamond
    Agent(agent, 0.2f);
    // The turned box is the diamond |x| + |y| <= 1.41, so at (1.2, 1.2) its edge is (2.4 - 1.41) /
    // 1.41 = 0.70 away, beyond the radius of 0.2.
    Frames(1);
    EXPECT_TRUE(log.empty());
    agent->SetPosition({0.8f, 0.8f});  // 0.13 from the edge: touching
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone+agent"}));
}

TEST_F(CrowdTest, LayersDecideWhichTriggersAndAgentsMeet) {
    LayerMask::DefineLayer(8, "Enemy");
    LayerMask::DefineLayer(9, "Hero");
    SceneObject* hero = Object("hero", {0, 0});
    hero->layer = 9;
    Circle(hero, 1, true);
    Logged(hero);
    SceneObject* enemy = Object("enemy", {0.5f, 0});
    enemy->layer = 8;
    Agent(enemy, 0.25f);
    SceneObject* a = Object("a", {10, 0});
    a->layer = 8;
    Agent(a, 0.5f);
    SceneObject* b = Object("b", {10.2f, 0});
    b->layer = 9;
    Agent(b, 0.5f);

    world.SetLayerCollision(8, 9, false);
    Frames(5);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(b->position().x - a->position().x, 0.2f, 1e-5f);  // agents pass through too
    world.SetLayerCollision(8, 9, true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero+enemy"}));
    EXPECT_GT(b->position().x - a->position().x, 0.99f);
    world.SetLayerCollision(9, 12, false);
    // Of layer 12's pairs only the one with 9 is off. The agent has not moved away, so the change
    // of layer alone must end the contact.
    enemy->layer = 12;
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero-enemy"}));
    enemy->layer = 8;
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hero+enemy"}));
}

// Pooled enemies go off and on again many times; each time the contact ends and begins anew.
TEST_F(CrowdTest, PooledAgentEndsAndBeginsItsContactsEachTime) {
    SceneObject* zone = Object("zone", {0, 0});
    Circle(zone, 1, true);
    Logged(zone);
    SceneObject* agent = Object("agent", {0, 0});
    Agent(agent, 0.25f);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone+agent"}));
    for (int i = 0; i < 3; ++i) {
        // Off, move and on all happen between two frames, so the next step must report one end and
        // no begin, though the agent is active both before and after.
        agent->SetActive(false);
        agent->SetPosition({5, 0});  // respawned elsewhere: no contact
        agent->SetActive(true);
        Frames(1);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone-agent"}));
        agent->SetPosition({0.5f, 0});
        Frames(1);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone+agent"}));
    }
}

TEST_F(CrowdTest, OverlapQueriesSeeAgentsInCreationOrder) {
    LayerMask::DefineLayer(8, "Enemy");
    auto put = [&](const char* name, Vec2 p, int layer) {
        SceneObject* o = Object(name, p);
        o->layer = layer;
        return o;
    };
    Agent(put("a3", {0.9f, 0}, 8), 0.3f);
    Circle(put("box2d", {0, 0.5f}, 8), 0.2f, true);
    SceneObject* a1 = put("a1", {0, -0.5f}, 8);
    Agent(a1, 0.3f);
    Agent(put("other", {-0.5f, 0}, 0), 0.3f);
    Agent(put("far", {3, 0}, 8), 0.3f);
    Agent(put("off", {0, 0}, 8), 0.3f)->object().SetActive(false);
    Agent(put("boss", {2.2f, 0}, 8), 1.5f, 60);  // far centre, large circle
    Frames(1);
    // The mask selects layers by bit: 1u << 8 is Enemy and 1u is layer 0. Box2D colliders and
    // crowd agents must come back as one list ordered by creation, which is why box2d sits between
    // a3 and a1.
    auto names = [](uint32_t mask) {
        std::vector<std::string> got;
        for (auto* c : Physics2D::OverlapCircleAll({0, 0}, 1.0f, mask)) got.push_back(c->object().name);
        return got;
    };
    // Positions after the step: the pile at the centre pushed itself apart, all still in reach.
    EXPECT_EQ(names(1u << 8), (std::vector<std::string>{"a3", "box2d", "a1", "boss"}));
    EXPECT_EQ(names(1u), (std::vector<std::string>{"other"}));
    EXPECT_EQ(names(~0u), (std::vector<std::string>{"a3", "box2d", "a1", "other", "boss"}));
    EXPECT_TRUE(a1->GetComponent<CircleCollider2D>()->OverlapPoint(a1->position().xy()));
    EXPECT_FALSE(a1->GetComponent<CircleCollider2D>()->OverlapPoint(a1->position().xy() + Vec2{0.31f, 0}));
}

struct PushCase {
    float damping, mass;
    bool atPosition;
    friend void PrintTo(const PushCase& c, std::ostream* os) {
        *os << "damping " << c.damping << ", mass " << c.mass << (c.atPosition ? ", at a point" : "");
    }
};

class CrowdPushTest : public CrowdTest, public ::testing::WithParamInterface<PushCase> {};

// Knock-backs, pushes and pulls are forces on the body: one step of speed, then the body's
// linear damping (the authored value, read before each step) takes it down.
TEST_P(CrowdPushTest, KnockBackMovesTheObjectAndDecaysWithItsDamping) {
    const PushCase& k = GetParam();
    SceneObject* a = Object("a", {0, 0});
    auto* rb = Agent(a, 0.4f, k.mass);
    rb->linearDamping = k.damping;
    // A push at (0, 3) must give the same speed as one at the centre and must not turn the agent;
    // the rotation is checked at the end.
    if (k.atPosition) rb->AddForceAtPosition({1000, 0}, {0, 3});
    else rb->AddForce({1000, 0});
    Frames(1);
    float keep = 1.0f / (1.0f + kDt * k.damping);
    // Damping 3 and mass 2 give keep = 1 / 1.06 = 0.943 and v = 1000 / 2 * 0.02 * 0.943 = 9.43.
    // Fifty more steps then leave 0.943^50, about 0.054, of that speed.
    float v = 1000 / k.mass * kDt * keep;
    EXPECT_NEAR(rb->velocity().x, v, 1e-4f * v);
    EXPECT_NEAR(a->position().x, v * kDt, 1e-4f);
    EXPECT_EQ(a->position().xy(), rb->position());
    Frames(50);
    EXPECT_NEAR(rb->velocity().x, v * std::pow(keep, 50.0f), 1e-3f * v);
    EXPECT_EQ(a->rotation(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Damping, CrowdPushTest,
                         ::testing::Values(PushCase{0, 1, false}, PushCase{3, 1, false}, PushCase{3, 2, true},
                                           PushCase{8, 40, false}));

TEST_F(CrowdTest, AgentsTeleportedIntoEachOtherKeepTheStepsPushApart) {
    SceneObject* a = Object("a", {0, 0});
    Agent(a, 0.5f);
    SceneObject* b = Object("b", {0.5f, 0});
    Agent(b, 0.5f);
    SceneObject* boss = Object("boss", {5, 0});
    Agent(boss, 1.5f, 60);
    SceneObject* small = Object("small", {5.5f, 0.5f});
    Agent(small, 0.4f, 1);
    // Boss and small start 0.71 apart and need 1.9, an overlap of 1.19. Shared by inverse mass,
    // the boss takes 1/61 of it, about 0.02, and the small one the rest.
    Frames(1);
    EXPECT_NEAR(Vec2::Distance(a->position().xy(), b->position().xy()), 1.0f, 1e-4f);
    // The heavy one barely moves; the small one is put out of it.
    EXPECT_LT(Vec2::Distance(boss->position().xy(), {5, 0}), 0.05f);
    EXPECT_GT(Vec2::Distance(boss->position().xy(), small->position().xy()), 1.9f - 1e-4f);
    EXPECT_EQ(world.bodyCount(), 0u);  // none of them is a Box2D body
    EXPECT_EQ(world.crowdCount(), 4u);
}

TEST_F(CrowdTest, ABodyCanChangeBetweenBox2DAndTheCrowd) {
    SceneObject* zone = Object("zone", {0, 0});
    Circle(zone, 1, true);
    Logged(zone);
    SceneObject* e = Object("e", {0.5f, 0});
    auto* rb = Body(e);  // made as a Box2D body while active
    Circle(e, 0.25f);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone+e"}));
    // The zone has no rigidbody, so its trigger sits on a hidden body of its own, which makes two
    // with e's. Turning e into an agent must leave only the zone's.
    EXPECT_EQ(world.bodyCount(), 2u);
    rb->SetBodyType(BodyType::Crowd);
    EXPECT_TRUE(rb->isCrowdAgent());
    EXPECT_EQ(world.bodyCount(), 1u);
    Frames(1);
    // The object has not moved, but changing its kind replaces what the contact was made with, so
    // the old one ends before a new one begins.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"zone-e", "zone+e"}));
    rb->bodyType = BodyType::Dynamic;  // a field write is seen before the next step
    Frames(1);
    EXPECT_FALSE(rb->isCrowdAgent());
    EXPECT_EQ(world.crowdCount(), 0u);
    auto got = TakeLog();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "zone-e");
    EXPECT_EQ(got[1], "zone+e");
}

// A large trigger over a large crowd reports exactly the agents it overlaps, however many.
TEST_F(CrowdTest, LargeTriggerOverACrowdMatchesACheckByHand) {
    // Keeps the set of objects now inside and checks the pairing on the way: a second begin
    // without an end, or an end without a begin, fails the test.
    struct InRange : Behaviour {
        std::set<SceneObject*> in;
        void OnContactBegin(Collider2D& o) override { EXPECT_TRUE(in.insert(&o.object()).second); }
        void OnContactEnd(Collider2D& o) override { EXPECT_EQ(in.erase(&o.object()), 1u); }
    };
    std::vector<SceneObject*> crowd;
    uint32_t s = 1;
    auto unit = [&] {
        // Unsigned arithmetic wraps at 2^32 and the division maps the result to 0 up to 1, so the
        // crowd is the same in each run.
        s = 1664525u * s + 1013904223u;
        return float(s) / 4294967296.0f;
    };
    for (int i = 0; i < 3000; ++i) {
        SceneObject* o = Object("e", {40 * unit() - 20, 40 * unit() - 20});
        Agent(o, 0.3f + 0.2f * unit());
        crowd.push_back(o);
    }
    SceneObject* zone = Object("zone", {0, 0});
    Circle(zone, 8, true);
    auto* range = zone->AddComponent<InRange>();
    for (int f = 0; f < 30; ++f) {
        zone->SetPosition({0.3f * float(f), 0});
        Frames(1);
        std::set<SceneObject*> want;
        for (SceneObject* o : crowd) {
            float r = o->GetComponent<CircleCollider2D>()->radius;
            float reach = 8 + r;
            if ((o->position().xy() - zone->position().xy()).SqrLength() < reach * reach) want.insert(o);
        }
        ASSERT_EQ(range->in, want) << "frame " << f;
    }
}

// ---------------------------------------------------------------- repeatability

uint64_t SeededRun(uint32_t seed) {
    Engine engine;
    PhysicsWorld world(engine);
    struct Chase : Behaviour {
        SceneObject* hero = nullptr;
        void OnFrame() override {
            Vec2 p = object().position().xy(), h = hero->position().xy();
            // Walks 3 units a second and stops within 1 of the hero. The move is a teleport
            // through SetPosition, so agents are pressed into each other and the step has to push
            // them apart.
            if (Vec2::Distance(p, h) > 1) object().SetPosition(Vec2::MoveTowards(p, h, 3 * Time::deltaTime()));
        }
    };
    // Each contact is folded in with the other object's id, shifted for an end, so id 3 counts as
    // 3 on begin and 6 on end. The multiply makes the order of events matter too.
    struct Count : Behaviour {
        uint64_t* h;
        explicit Count(uint64_t* out) : h(out) {}
        void OnContactBegin(Collider2D& o) override { *h = (*h ^ o.object().id()) * 1099511628211ull; }
        void OnContactEnd(Collider2D& o) override { *h = (*h ^ (o.object().id() << 1)) * 1099511628211ull; }
    };
    uint64_t h = 1469598103934665603ull;
    SceneObject* hero = engine.CreateObject("hero");
    SceneObject* zone = engine.CreateObject("zone", hero);
    zone->AddComponent<CircleCollider2D>()->isTrigger = true;
    zone->GetComponent<CircleCollider2D>()->radius = 4;
    zone->AddComponent<Count>(&h);
    std::vector<SceneObject*> crowd;
    uint32_t s = seed;
    auto unit = [&] {
        s = 1664525u * s + 1013904223u;
        return float(s) / 4294967296.0f;
    };
    for (int i = 0; i < 600; ++i) {
        SceneObject* o = engine.CreateObject("e");
        o->SetActive(false);
        o->SetPosition({30 * unit() - 15, 30 * unit() - 15});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = BodyType::Crowd;
        rb->mass = 1 + 4 * unit();
        rb->linearDamping = 2;
        o->AddComponent<CircleCollider2D>()->radius = 0.3f + 0.25f * unit();
        o->AddComponent<Chase>()->hero = hero;
        o->SetActive(true);
        crowd.push_back(o);
    }
    for (int f = 0; f < 240; ++f) {
        // The hero circles at radius 4, 0.02 radians a frame, so 240 frames are 4.8 radians, about
        // three quarters of a turn. Its child zone goes with it, so contacts keep changing.
        hero->SetPosition({4 * std::cos(0.02f * float(f)), 4 * std::sin(0.02f * float(f))});
        // The mask takes in all layers, so the hero's zone is found as well; without a rigidbody
        // it gets no push.
        if (f % 20 == 0)  // a stomp: everyone near is knocked away
            for (auto* c : Physics2D::OverlapCircleAll(hero->position().xy(), 3, ~0u))
                if (Rigidbody2D* rb = c->attachedRigidbody())
                    rb->AddForce((c->object().position().xy() - hero->position().xy()).Normalized() * 800);
        if (f % 30 == 15) {  // deaths and respawns from the pool
            SceneObject* o = crowd[size_t(f) % crowd.size()];
            o->SetActive(false);
            o->SetPosition({12, 0});
            o->SetActive(true);
        }
        engine.Step(1.0f / 60);
    }
    for (SceneObject* o : crowd) {
        // By now h holds the whole contact history; adding the bits of the final positions catches
        // drift that changed no contact.
        Vec2 p = o->position().xy();
        uint32_t bits[2];
        std::memcpy(bits, &p, sizeof bits);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

TEST(CrowdRuns, TwoSeededRunsEndInTheSameState) {
    uint64_t first = SeededRun(5);
    EXPECT_EQ(SeededRun(5), first);
    // A different seed must change the hash, or the equal results above would prove nothing.
    EXPECT_NE(SeededRun(6), first);
}

}  // namespace
}  // namespace physics_test
