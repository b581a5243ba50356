#include <cmath>
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace platform {
namespace {
b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Crowd: return b2_dynamicBody;  // never made: crowd bodies live in the store
    }
    return b2_dynamicBody;
}
}  // namespace

// Walks up from a collider's object to the body's object: the fixture only belongs on the
// body while every object on that path is active and the collider is enabled.
bool WouldBeActiveWithBody(const Collider2D& c, const SceneObject& bodyObject) {
    if (!c.enabled()) return false;
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        if (!o->activeSelf()) return false;
        if (o == &bodyObject) return true;
    }
    return false;
}

// ---------------------------------------------------------------- component

Rigidbody2D::~Rigidbody2D() {
    if (auto* w = CurrentPhysics(); w && (body_ || agent_ >= 0)) w->DestroyBody(*this, false);
}

void Rigidbody2D::OnActivate() {
    if (auto* w = CurrentPhysics()) w->ActivateBody(*this);
}

void Rigidbody2D::OnDeactivate() {
    if (auto* w = CurrentPhysics()) w->DeactivateBody(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (agent_ >= 0) return CurrentPhysics()->crowd.velocity(agent_);
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Kept until the body exists (or for good when no physics world runs), then handed over.
    pendingVelocity_ = v;
    if (agent_ >= 0) CurrentPhysics()->crowd.SetVelocity(agent_, v);
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::AddForce(Vec2 f) {
    if (agent_ >= 0) CurrentPhysics()->crowd.AddForce(agent_, f);
    if (body_) body_->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p) {
    if (agent_ >= 0) CurrentPhysics()->crowd.AddForce(agent_, f);  // agents never turn
    if (body_) body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    auto* w = CurrentPhysics();
    if (!w || (!body_ && agent_ < 0)) return;
    if ((type == BodyType::Crowd) != (agent_ >= 0)) {
        w->RebuildBody(*this);
        return;
    }
    if (!body_) return;
    body_->SetType(ToB2(type));
    w->RefreshMass(*this);
}

Vec2 Rigidbody2D::position() const {
    if (agent_ >= 0) return CurrentPhysics()->crowd.position(agent_);
    if (body_) {
        b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    return object().position().xy();
}

// ---------------------------------------------------------------- world side

void PhysicsWorld::Impl::EnsureBody(Rigidbody2D& rb) {
    if (rb.body_ || rb.agent_ >= 0) return;
    SceneObject& o = rb.object();
    if (rb.bodyType == BodyType::Crowd) {
        EnsureAgent(rb);
        o.SetBody(&rb);
    } else {
        MakeB2Body(rb);
    }
    AdoptColliders(rb);
}

void PhysicsWorld::Impl::MakeB2Body(Rigidbody2D& rb) {
    SceneObject& o = rb.object();
    Vec3 p = o.position();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position.Set(p.x, p.y);
    def.angle = BodyAngle(&rb, o);
    def.fixedRotation = rb.fixedRotation;
    def.linearDamping = rb.linearDamping;
    def.gravityScale = rb.gravityScale;
    def.allowSleep = rb.allowSleep;
    def.bullet = rb.bullet;
    def.enabled = rb.isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);
    rb.body_ = world.CreateBody(&def);
    rb.syncedVersion_ = o.transformVersion();
    rb.denseIndex_ = int32_t(bodies.size());
    bodies.push_back(&rb);
    o.SetBody(&rb);
}

void PhysicsWorld::Impl::AdoptColliders(Rigidbody2D& rb) {
    SceneObject& o = rb.object();
    // Colliders that went live before this body existed (a hidden body of their own, or a
    // rigidbody further up) move onto it.
    std::vector<SceneObject*> stack{&o};
    std::vector<Collider2D*> adopt;
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        for (auto& b : s->behaviours())
            if (auto* c = dynamic_cast<Collider2D*>(b.get()); c && c->fixture_ && c->rigidbody_ != &rb &&
                                                            c->object().GetComponentInParent<Rigidbody2D>() == &rb)
                adopt.push_back(c);
        for (auto* child : s->children()) stack.push_back(child);
    }
    for (auto* c : adopt) {
        DetachCollider(*c);
        ActivateCollider(*c);
    }
}

void PhysicsWorld::Impl::ActivateBody(Rigidbody2D& rb) {
    if (!rb.body_ && rb.agent_ < 0) {
        EnsureBody(rb);
        return;
    }
    if ((rb.bodyType == BodyType::Crowd) != (rb.agent_ >= 0)) {
        RebuildBody(rb);  // the kind was changed while it was off
        return;
    }
    if (rb.agent_ >= 0) {
        ActivateAgent(rb);
        return;
    }
    // Fixtures kept while the body was off may belong to colliders that stayed off.
    scratchColliders.clear();
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!WouldBeActiveWithBody(*c, rb.object())) scratchColliders.push_back(c);
    }
    for (auto* c : scratchColliders) DetachCollider(*c);
    SceneObject& o = rb.object();
    uint32_t v = o.transformVersion();
    if (v != rb.syncedVersion_) {
        Vec3 p = o.position();
        rb.body_->SetTransform({p.x, p.y}, BodyAngle(&rb, o));
        rb.syncedVersion_ = v;
    }
    rb.body_->SetEnabled(true);
    rb.body_->SetAwake(true);
}

void PhysicsWorld::Impl::DeactivateBody(Rigidbody2D& rb) {
    if (rb.agent_ >= 0) {
        DeactivateAgent(rb);
        return;
    }
    if (!rb.body_) return;
    // Disabling ends the body's contacts; the listener queues their ends, crowd contacts go here.
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor()) EndTriggerContacts(*reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
    rb.body_->SetEnabled(false);
}

void PhysicsWorld::Impl::DestroyBody(Rigidbody2D& rb, bool objectAlive) {
    if (rb.agent_ >= 0) {
        DestroyAgent(rb, objectAlive);
        return;
    }
    if (!rb.body_) return;
    scratchColliders.clear();
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        scratchColliders.push_back(reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
    for (auto* c : scratchColliders)
        if (c->isTrigger) EndTriggerContacts(*c);
    // Contacts end here (events still see the colliders' rigidbody), then the fields clear.
    world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    for (auto* c : scratchColliders) {
        c->fixture_ = nullptr;
        c->rigidbody_ = nullptr;
        if (c->denseIndex_ >= 0) {
            Collider2D* last = colliders.back();
            colliders[size_t(c->denseIndex_)] = last;
            last->denseIndex_ = c->denseIndex_;
            colliders.pop_back();
            c->denseIndex_ = -1;
        }
    }
    if (rb.denseIndex_ >= 0) {
        Rigidbody2D* last = bodies.back();
        bodies[size_t(rb.denseIndex_)] = last;
        last->denseIndex_ = rb.denseIndex_;
        bodies.pop_back();
        rb.denseIndex_ = -1;
    }
    if (objectAlive && rb.object().body() == &rb) rb.object().SetBody(nullptr);
}

void PhysicsWorld::Impl::ApplySettings(Rigidbody2D& rb) {
    if (rb.bodyType == BodyType::Crowd) {
        kindChanges.push_back(&rb);
        return;
    }
    b2Body* body = rb.body_;
    bool massDirty = false;
    bool turnedByBox2D = body->GetType() == b2_dynamicBody && !body->IsFixedRotation();
    if (body->GetType() != ToB2(rb.bodyType)) {
        body->SetType(ToB2(rb.bodyType));
        massDirty = true;
    }
    if (body->IsFixedRotation() != rb.fixedRotation) {
        body->SetFixedRotation(rb.fixedRotation);
        massDirty = true;
    }
    if (body->GetLinearDamping() != rb.linearDamping) body->SetLinearDamping(rb.linearDamping);
    if (body->GetGravityScale() != rb.gravityScale) body->SetGravityScale(rb.gravityScale);
    if (body->IsSleepingAllowed() != rb.allowSleep) body->SetSleepingAllowed(rb.allowSleep);
    if (body->IsBullet() != rb.bullet) body->SetBullet(rb.bullet);
    if (rb.bodyType == BodyType::Dynamic && rb.mass > 0 && body->GetFixtureList() &&
        std::fabs(body->GetMass() - rb.mass) > 1e-5f * rb.mass)
        massDirty = true;
    if (massDirty) RefreshMass(rb);
    // The body's frame turns with it now, or no longer: its angle and shapes are synced anew.
    if (turnedByBox2D != TurnsByItself(&rb)) {
        rb.syncedVersion_ = ~0u;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            reinterpret_cast<Collider2D*>(f->GetUserData().pointer)->syncedVersion_ = ~0u;
    }
}

// Moves a body between Box2D and the crowd: its contacts end, then it starts again as the
// new kind with the colliders that were on it.
void PhysicsWorld::Impl::RebuildBody(Rigidbody2D& rb) {
    std::vector<Collider2D*> shapes;
    if (rb.agent_ >= 0) {
        if (Collider2D* c = agentColliders[size_t(rb.agent_)]) shapes.push_back(c);
    } else if (rb.body_) {
        for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
            shapes.push_back(reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
    }
    Vec2 v = rb.velocity();
    DestroyBody(rb, true);
    rb.pendingVelocity_ = v;
    if (!rb.isActiveAndEnabled()) return;  // made again when it comes back
    EnsureBody(rb);
    for (auto* c : shapes)
        if (c->isActiveAndEnabled()) ActivateCollider(*c);
}

// Mass comes from density: spread the authored mass over the fixtures' area so the total is exact.
void PhysicsWorld::Impl::RefreshMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    float area = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    if (area <= 0 || rb.mass <= 0) return;
    float density = rb.mass / area;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
    body->ResetMassData();
}

}  // namespace platform
