#include <algorithm>
#include <stdexcept>
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace platform {
namespace {
PhysicsWorld* g_world = nullptr;

void Notify(SceneObject& o, bool begin, Collider2D& other) {
    // Index loop: a handler may add behaviours.
    auto& list = o.behaviours();
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (!b->isActiveAndEnabled()) continue;
        if (begin) b->OnContactBegin(other);
        else b->OnContactEnd(other);
    }
}
}  // namespace

PhysicsWorld::Impl* CurrentPhysics() { return g_world ? g_world->impl() : nullptr; }

PhysicsWorld::Impl::Impl(Engine& e) : engine(e), world(b2Vec2(0, 0)) {
    for (auto& m : collisionMatrix) m = 0xFFFFFFFFu;
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    if (g_world) throw std::logic_error("only one physics world at a time");
    g_world = this;
    engine.SetPhysics(this);
}

PhysicsWorld::~PhysicsWorld() {
    impl_->DetachEverything();
    if (Engine::HasCurrent() && &Engine::Current() == &impl_->engine && impl_->engine.physics() == this)
        impl_->engine.SetPhysics(nullptr);
    g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    if (!g_world) throw std::logic_error("no physics world");
    return *g_world;
}
bool PhysicsWorld::HasCurrent() { return g_world != nullptr; }

size_t PhysicsWorld::bodyCount() const { return size_t(impl_->world.GetBodyCount()); }
b2World& PhysicsWorld::world() { return impl_->world; }

// Components outlive the world in some teardown orders: they must find nothing to free.
void PhysicsWorld::Impl::DetachEverything() {
    world.SetContactListener(nullptr);
    for (auto* rb : bodies) {
        rb->body_ = nullptr;
        rb->denseIndex_ = -1;
        if (rb->object().body() == rb) rb->object().SetBody(nullptr);
    }
    for (auto* rb : agentBodies) {
        if (!rb) continue;
        rb->agent_ = -1;
        if (rb->object().body() == rb) rb->object().SetBody(nullptr);
    }
    for (auto* c : slots) {
        if (!c) continue;
        c->agent_ = -1;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->denseIndex_ = -1;
        c->slot_ = -1;
    }
    bodies.clear();
    colliders.clear();
    agentBodies.clear();
    agentColliders.clear();
    crowdContacts.Clear();
    slots.clear();
    events.clear();
}

// ---------------------------------------------------------------- step

void PhysicsWorld::StepWorld(float dt) {
    Impl& w = *impl_;
    w.SyncBeforeStep();
    w.crowd.separationPasses = crowdSeparationPasses;
    w.crowd.Step(dt, w.collisionMatrix);
    w.world.Step(dt, velocityIterations, positionIterations);
    w.SyncAfterStep();
    w.UpdateCrowdTriggers();
    w.Dispatch();
}

// Pushes every transform that changed since the last sync into its body.
void PhysicsWorld::Impl::SyncBeforeStep() {
    // The time-of-impact pass only matters for bullets and for solid shapes that do not move by
    // the solver (static, kinematic); without them it walks every contact to find nothing.
    bool continuous = false;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body->IsEnabled()) continue;
        ApplySettings(*rb);
        continuous |= rb->bullet;
        SceneObject& o = rb->object();
        uint32_t v = o.transformVersion();
        if (v == rb->syncedVersion_) continue;
        rb->syncedVersion_ = v;
        Vec3 p = o.position();
        body->SetTransform({p.x, p.y}, BodyAngle(rb, o));
        body->SetAwake(true);  // a sleeping body moved into something must see it
    }
    for (Collider2D* c : colliders) {
        b2Body* body = c->fixture_->GetBody();
        if (!body->IsEnabled()) continue;
        continuous |= !c->isTrigger && body->GetType() != b2_dynamicBody;
        SceneObject& o = c->object();
        if (o.layer != c->builtLayer_) Refilter(*c);
        bool authoredShape = ApplySettings(*c);
        uint32_t v = o.transformVersion();
        if (v == c->syncedVersion_ && !authoredShape) continue;
        c->syncedVersion_ = v;
        bool reshaped = UpdateShape(*c, authoredShape);
        if (c->ownBody_) {
            Vec3 p = o.position();
            body->SetTransform({p.x, p.y}, BodyAngle(nullptr, o));
            body->SetAwake(true);
        } else if (reshaped) {
            body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the fixture's AABB
            body->SetAwake(true);
        }
        if (reshaped && c->rigidbody_) RefreshMass(*c->rigidbody_);
    }
    if (world.GetContinuousPhysics() != continuous) world.SetContinuousPhysics(continuous);
    SyncAgentsBeforeStep();
    // Bodies whose kind changed: rebuilt outside the loops that walk them.
    for (size_t i = 0; i < kindChanges.size(); ++i) RebuildBody(*kindChanges[i]);
    kindChanges.clear();
}

// Pulls the result of the step into the objects that Box2D moved.
void PhysicsWorld::Impl::SyncAfterStep() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        if (body->GetType() != b2_dynamicBody || !body->IsAwake() || !body->IsEnabled()) continue;
        SceneObject& o = rb->object();
        b2Vec2 p = body->GetPosition();
        float z = o.parent() ? o.position().z : o.localPosition().z;
        o.SetPosition({p.x, p.y, z});
        if (!rb->fixedRotation) o.SetRotation(body->GetAngle() * kRad2Deg);
        rb->syncedVersion_ = o.transformVersion();
    }
    SyncAgentsAfterStep();
}

void PhysicsWorld::Impl::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!a || !b || a->slot_ < 0 || b->slot_ < 0) return;
    events.push_back({begin, a->slot_, b->slot_, generations[size_t(a->slot_)], generations[size_t(b->slot_)],
                      a->rigidbody_ ? &a->rigidbody_->object() : nullptr,
                      b->rigidbody_ ? &b->rigidbody_->object() : nullptr});
}

// Game code runs here, outside Box2D. Handlers may end more contacts (deactivating, destroying);
// those are dispatched in the same call, after the batch that raised them.
void PhysicsWorld::Impl::Dispatch() {
    auto resolve = [this](int32_t slot, uint32_t gen) -> Collider2D* {
        if (slot < 0 || size_t(slot) >= slots.size() || generations[size_t(slot)] != gen) return nullptr;
        return slots[size_t(slot)];
    };
    while (!events.empty()) {
        dispatching.clear();
        std::swap(dispatching, events);
        for (size_t i = 0; i < dispatching.size(); ++i) {
            Event e = dispatching[i];
            Collider2D* a = resolve(e.slotA, e.genA);
            Collider2D* b = resolve(e.slotB, e.genB);
            if (!a || !b) continue;  // freed with its scene
            Notify(a->object(), e.begin, *b);
            if (e.bodyObjectA && e.bodyObjectA != &a->object()) Notify(*e.bodyObjectA, e.begin, *b);
            // The first round may have freed nothing (objects stay until the scene ends), but
            // look again for safety against handlers that unload.
            a = resolve(e.slotA, e.genA);
            b = resolve(e.slotB, e.genB);
            if (!a || !b) continue;
            Notify(b->object(), e.begin, *a);
            if (e.bodyObjectB && e.bodyObjectB != &b->object()) Notify(*e.bodyObjectB, e.begin, *a);
        }
    }
    dispatching.clear();
}

// ---------------------------------------------------------------- lifecycle

void PhysicsWorld::OnObjectDestroyed(SceneObject& o) {
    Impl& w = *impl_;
    // Colliders first, so the body goes with no fixtures of this object left on it.
    for (auto& b : o.behaviours())
        if (auto* c = dynamic_cast<Collider2D*>(b.get())) w.DetachCollider(*c);
    for (auto& b : o.behaviours())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(b.get())) w.DestroyBody(*rb, true);
}

// Box2D's broad phase, the crowd's cells and the handle slots all keep the shape of their
// history; a fresh world makes the next scene's contact order its own.
void PhysicsWorld::OnSceneUnloaded() {
    Impl& w = *impl_;
    auto inUse = [](const auto& list) { return std::any_of(list.begin(), list.end(), [](const auto* p) { return p != nullptr; }); };
    if (!w.bodies.empty() || !w.colliders.empty() || inUse(w.slots) || inUse(w.agentBodies) || inUse(w.agentColliders)) return;
    uint32_t matrix[32];
    std::copy(std::begin(w.collisionMatrix), std::end(w.collisionMatrix), matrix);
    Engine& engine = w.engine;
    impl_ = std::make_unique<Impl>(engine);
    std::copy(std::begin(matrix), std::end(matrix), impl_->collisionMatrix);
}

// ---------------------------------------------------------------- layers and queries

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("SetLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    Impl& w = *impl_;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide) {
        w.collisionMatrix[a] |= bitB;
        w.collisionMatrix[b] |= bitA;
    } else {
        w.collisionMatrix[a] &= ~bitB;
        w.collisionMatrix[b] &= ~bitA;
    }
    // Existing contacts between these layers are re-checked in the next step (crowd contacts
    // are compared afresh in every step anyway).
    for (auto* c : w.colliders)
        if (ClampLayer(c->builtLayer_) == a || ClampLayer(c->builtLayer_) == b) w.Refilter(*c);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (impl_->collisionMatrix[a] >> b) & 1u;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) const {
    std::vector<Collider2D*> out;
    if (!(radius >= 0)) return out;
    Impl& w = *impl_;
    struct Collect : b2QueryCallback {
        std::vector<b2Fixture*>* found;
        bool ReportFixture(b2Fixture* f) override {
            found->push_back(f);
            return true;
        }
    } collect;
    w.scratchFixtures.clear();
    collect.found = &w.scratchFixtures;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    w.world.QueryAABB(&collect, box);

    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p.Set(center.x, center.y);
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : w.scratchFixtures) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || !c->isActiveAndEnabled() || !f->GetBody()->IsEnabled()) continue;
        int layer = c->object().layer;
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out.push_back(c);
    }
    w.OverlapAgents(center, radius, layerMask, out);
    // The tree's order follows its history; callers get a stable one.
    std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) {
        if (x->object().id() != y->object().id()) return x->object().id() < y->object().id();
        return x->serial_ < y->serial_;
    });
    return out;
}

}  // namespace platform
