// Bodies: transform sync with teleports, forces, mass, overlap queries, teardown order.
#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// Sets its object's position every frame, as enemy steering does.
struct Teleporter : Behaviour {
    Vec2 step{0, 0};
    void OnFrame() override { object().SetPosition(object().position().xy() + step); }
};

TEST_F(PhysicsTest, TeleportedBodiesKeepTheStepsContactResponse) {
    SceneObject* a = Object("a", {0, 0});
    Body(a);
    Circle(a, 0.5f);
    a->AddComponent<Teleporter>();
    SceneObject* b = Object("b", {0.5f, 0});
    Body(b);
    Circle(b, 0.5f);
    b->AddComponent<Teleporter>();
    Frames(60);
    // Each move starts from where the last step left the body, so the push-apart accumulates.
    EXPECT_GT(Vec2::Distance(a->position().xy(), b->position().xy()), 0.95f);
    EXPECT_EQ(a->position().xy(), a->GetComponent<Rigidbody2D>()->position());
}

TEST_F(PhysicsTest, TeleportMovesTheBodyBeforeTheNextStep) {
    SceneObject* a = Object("a", {0, 0});
    auto* rb = Body(a);
    Circle(a, 0.5f);
    auto* t = a->AddComponent<Teleporter>();
    t->step = {0.1f, 0};
    Frames(10);
    EXPECT_NEAR(rb->position().x, 0.9f, 1e-5f);  // frame 1 moves after that frame's step
    EXPECT_NEAR(a->position().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceActsForOneStepAndMassIsExact) {
    SceneObject* a = Object("a", {0, 0});
    auto* rb = Body(a, BodyType::Dynamic, 2);
    Circle(a, 0.4f);
    SceneObject* child = Object("child", {1, 0}, a);
    Box(child, {0.5f, 2});
    EXPECT_NEAR(rb->b2body()->GetMass(), 2.0f, 1e-5f);

    rb->AddForce({10, 0});
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2 * kDt, 1e-5f);
    Frames(3);
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2 * kDt, 1e-5f);
    EXPECT_NEAR(a->position().x, 4 * kDt * 0.1f, 1e-5f);

    rb->SetVelocity({0, 0});
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    rb->AddForceAtPosition({0, 10}, {1, 0});  // off centre, but rotation is fixed
    Frames(1);
    EXPECT_NEAR(rb->velocity().y, 10.0f / 2 * kDt, 1e-5f);
    EXPECT_EQ(rb->b2body()->GetAngularVelocity(), 0.0f);
}

TEST_F(PhysicsTest, ForceOffCentreSpinsAFreeBody) {
    SceneObject* a = Object("a", {0, 0});
    Circle(a, 0.5f);
    // Fields set after the component went live still take effect.
    auto* rb = a->AddComponent<Rigidbody2D>();
    rb->fixedRotation = false;
    rb->mass = 3;
    rb->AddForceAtPosition({0, 10}, {0.5f, 0});
    Frames(1);
    EXPECT_GT(rb->b2body()->GetAngularVelocity(), 0.0f);
    EXPECT_GT(a->rotation(), 0.0f);  // pulled back into the object
    EXPECT_NEAR(rb->b2body()->GetMass(), 3.0f, 1e-5f);
    EXPECT_EQ(world.bodyCount(), 1u);  // the collider left its hidden body for the rigidbody
}

TEST_F(PhysicsTest, DeactivatedBodyKeepsItsBodyDisabledAndComesBack) {
    SceneObject* a = Object("a", {0, 0});
    auto* rb = Body(a);
    Circle(a, 0.5f);
    b2Body* body = rb->b2body();
    a->SetActive(false);
    EXPECT_FALSE(body->IsEnabled());
    a->SetPosition({3, 0});
    a->SetActive(true);
    EXPECT_EQ(rb->b2body(), body);  // pooled objects reuse their body
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(rb->position(), (Vec2{3, 0}));
    EXPECT_EQ(a->body(), rb);
}

// ---------------------------------------------------------------- overlap query

struct MaskCase {
    const char* name;
    uint32_t mask;
    std::vector<std::string> expected;
    // GoogleTest shows the case by name rather than as raw bytes.
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(OverlapTest, FindsCollidersOnMaskedLayersWhoseShapesOverlap) {
    LayerMask::DefineLayer(8, "Enemy");
    LayerMask::DefineLayer(9, "Hero");
    auto put = [&](const char* name, Vec2 p, int layer) {
        SceneObject* o = Object(name, p);
        o->layer = layer;
        return o;
    };
    // Made in an order unlike the expected one: results come sorted by creation of the object.
    Circle(put("e2", {1.5f, 0}, 8), 0.6f);        // reaches into the circle
    Circle(put("e1", {0, 0.5f}, 8), 0.2f, true);  // triggers count
    Circle(put("h", {-1, 0}, 9), 0.2f);
    Circle(put("d", {0, -1}, 0), 0.2f);
    Box(put("corner", {1.9f, 1.9f}, 8), {2, 2});  // bounding boxes overlap, the shapes do not
    Circle(put("far", {5, 0}, 8), 0.2f);
    Circle(put("off", {0, 0}, 8), 0.2f)->object().SetActive(false);
    Circle(put("disabled", {0, 0}, 8), 0.2f)->SetEnabled(false);
    Frames(1);

    std::vector<std::string> got;
    for (auto* c : Physics2D::OverlapCircleAll({0, 0}, 1.0f, GetParam().mask)) got.push_back(c->object().name);
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, OverlapTest,
                         ::testing::Values(MaskCase{"All", ~0u, {"e2", "e1", "h", "d"}},
                                           MaskCase{"Enemy", 1u << 8, {"e2", "e1"}},
                                           MaskCase{"EnemyAndHero", (1u << 8) | (1u << 9), {"e2", "e1", "h"}},
                                           MaskCase{"Default", 1u, {"d"}},
                                           MaskCase{"UnusedLayer", 1u << 20, {}},
                                           MaskCase{"None", 0u, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, OverlapPointUsesTheShape) {
    SceneObject* o = Object("box", {2, 0});
    o->SetRotation(45);
    auto* box = Box(o, {2, 0.2f});
    Frames(1);
    EXPECT_TRUE(box->OverlapPoint({2.6f, 0.6f}));
    EXPECT_FALSE(box->OverlapPoint({2.6f, 0}));
}

// Box2D turns a body's frame with the platform's sinf and cosf, which differ between libms:
// only a free-turning dynamic body hands its angle to Box2D. Every other body stays at angle 0
// there, and its shapes carry their objects' turns, also when they turn after going live.
TEST_F(PhysicsTest, OnlyFreeTurningBodiesGiveBox2DAnAngle) {
    SceneObject* beam = Object("beam", {2, 0});
    beam->SetRotation(45);
    auto* beamBox = Box(beam, {2, 0.2f}, true);  // its own hidden body
    SceneObject* hero = Object("hero", {-3, 0});
    hero->SetRotation(90);
    Body(hero)->fixedRotation = true;
    SceneObject* blade = Object("blade", {-3, 1}, hero);
    auto* bladeBox = Box(blade, {2, 0.2f}, true);
    SceneObject* crate = Object("crate", {0, 5});
    crate->SetRotation(30);
    Body(crate)->fixedRotation = false;
    Box(crate, {1, 1});
    Frames(1);
    EXPECT_TRUE(beamBox->OverlapPoint({2.6f, 0.6f}));
    EXPECT_FALSE(beamBox->OverlapPoint({2.6f, 0}));
    EXPECT_TRUE(bladeBox->OverlapPoint({-3, 1.9f}));  // along the hero's turn: up
    EXPECT_FALSE(bladeBox->OverlapPoint({-2.1f, 1}));

    beam->SetRotation(-45);  // turned while live
    hero->SetRotation(0);  // the blade swings round to (-2, 0), lying along x
    Frames(1);
    EXPECT_TRUE(beamBox->OverlapPoint({2.6f, -0.6f}));
    EXPECT_FALSE(beamBox->OverlapPoint({2.6f, 0.6f}));
    EXPECT_TRUE(bladeBox->OverlapPoint({-1.1f, 0}));
    EXPECT_FALSE(bladeBox->OverlapPoint({-2, 0.9f}));

    int bodies = 0;
    for (b2Body* b = world.world().GetBodyList(); b; b = b->GetNext(), ++bodies) {
        auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
        if (rb && rb->object().name == "crate") EXPECT_FLOAT_EQ(b->GetAngle(), 30 * kDeg2Rad);
        else EXPECT_EQ(b->GetAngle(), 0.0f) << (rb ? rb->object().name : "a hidden body");
    }
    EXPECT_EQ(bodies, 3);
}

// ---------------------------------------------------------------- teardown

TEST(PhysicsTeardown, EitherOrderAndSceneSwitchWithQueuedEvents) {
    for (bool worldFirst : {true, false}) {
        auto engine = std::make_unique<Engine>();
        auto world = std::make_unique<PhysicsWorld>(*engine);
        std::vector<std::string> log;
        engine->RegisterScene(0, [&](Engine& e) {
            SceneObject* zone = e.CreateObject("zone");
            auto* c = zone->AddComponent<CircleCollider2D>();
            c->isTrigger = true;
            zone->AddComponent<ContactLog>(&log);
            SceneObject* enemy = e.CreateObject("enemy");
            enemy->AddComponent<Rigidbody2D>();
            enemy->AddComponent<CircleCollider2D>();
            SceneObject* child = e.CreateObject("child", enemy);
            child->AddComponent<BoxCollider2D>();
        });
        engine->RegisterScene(1, [](Engine&) {});
        engine->LoadSceneNow(0);
        engine->Step(0.02f);
        EXPECT_EQ(log.size(), 2u);  // the enemy and its child box
        // The unload ends contacts of objects that are freed before the next step dispatches.
        engine->LoadSceneNow(1);
        engine->Step(0.02f);
        EXPECT_EQ(world->bodyCount(), 0u);
        engine->LoadSceneNow(0);
        engine->Step(0.02f);
        if (worldFirst) {
            world.reset();
            engine.reset();
        } else {
            engine.reset();
            world.reset();
        }
    }
}

}  // namespace
}  // namespace physics_test
