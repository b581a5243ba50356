#include <cmath>
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/core/SimMath.h"

namespace platform {
namespace {
// Box2D asserts on degenerate shapes; a zero scale keeps a tiny one instead.
constexpr float kMinExtent = 1e-3f;

b2Vec2 Rotate(b2Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

// ---------------------------------------------------------------- components

Collider2D::~Collider2D() {
    if (auto* w = CurrentPhysics()) {
        w->DetachCollider(*this);
        w->FreeSlot(*this);
    }
}

void Collider2D::OnActivate() {
    if (auto* w = CurrentPhysics()) w->ActivateCollider(*this);
}

void Collider2D::OnDeactivate() {
    if (auto* w = CurrentPhysics()) w->DeactivateCollider(*this);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (agent_ >= 0) {
        auto* w = CurrentPhysics();
        if (!w->crowd.enabled(agent_)) return false;
        float r = w->crowd.radius(agent_);
        return (p - w->crowd.position(agent_)).SqrLength() <= r * r;
    }
    if (!fixture_ || !fixture_->GetBody()->IsEnabled()) return false;
    return fixture_->TestPoint({p.x, p.y});
}

void CircleCollider2D::BuildShape(float sx, float sy, void* out) const {
    auto& circle = *static_cast<b2CircleShape*>(out);
    circle.m_radius = std::max(kMinExtent, radius * std::max(std::fabs(sx), std::fabs(sy)));
    circle.m_p.Set(offset.x * sx, offset.y * sy);
}

void BoxCollider2D::BuildShape(float sx, float sy, void* out) const {
    auto& box = *static_cast<b2PolygonShape*>(out);
    float hx = std::max(kMinExtent, std::fabs(size.x * sx) * 0.5f);
    float hy = std::max(kMinExtent, std::fabs(size.y * sy) * 0.5f);
    box.SetAsBox(hx, hy, {offset.x * sx, offset.y * sy}, 0.0f);
}

// ---------------------------------------------------------------- world side

void PhysicsWorld::Impl::RegisterSlot(Collider2D& c) {
    if (c.slot_ >= 0) return;
    if (!freeSlots.empty()) {
        c.slot_ = freeSlots.back();
        freeSlots.pop_back();
        slots[size_t(c.slot_)] = &c;
    } else {
        c.slot_ = int32_t(slots.size());
        slots.push_back(&c);
        generations.push_back(1);
    }
    c.serial_ = ++nextSerial;
}

void PhysicsWorld::Impl::FreeSlot(Collider2D& c) {
    if (c.slot_ < 0) return;
    slots[size_t(c.slot_)] = nullptr;
    ++generations[size_t(c.slot_)];
    freeSlots.push_back(c.slot_);
    c.slot_ = -1;
}

float PhysicsWorld::Impl::RelativeAngle(const Collider2D& c) {
    const SceneObject& o = c.object();
    return TurnsByItself(c.rigidbody_) ? o.rotation() - c.rigidbody_->object().rotation() : o.rotation();
}

// The collider's shape in its body's frame: built in its own object's frame with the object's
// lossy scale, then moved by the object's pose relative to the body's frame (the body's
// object's position, turned with it only when Box2D turns the body).
void PhysicsWorld::Impl::ComputeShape(const Collider2D& c, b2Shape& out, Vec3& scale, Vec2& relPos, float& relAngle) const {
    const SceneObject& o = c.object();
    scale = o.lossyScale();
    relPos = {0, 0};
    relAngle = RelativeAngle(c);
    if (c.rigidbody_ && &c.rigidbody_->object() != &o) {
        const SceneObject& bo = c.rigidbody_->object();
        relPos = o.position().xy() - bo.position().xy();
        if (TurnsByItself(c.rigidbody_) && bo.rotation() != 0) {
            float bodyRot = bo.rotation() * kDeg2Rad;
            float cs = SimMath::Cos(-bodyRot), sn = SimMath::Sin(-bodyRot);
            relPos = {relPos.x * cs - relPos.y * sn, relPos.x * sn + relPos.y * cs};
        }
    }
    c.BuildShape(scale.x, scale.y, &out);
    if (relPos == Vec2{0, 0} && relAngle == 0) return;
    float a = relAngle * kDeg2Rad;
    float cs = SimMath::Cos(a), sn = SimMath::Sin(a);
    b2Vec2 t{relPos.x, relPos.y};
    if (c.isCircle()) {
        auto& circle = static_cast<b2CircleShape&>(out);
        circle.m_p = Rotate(circle.m_p, cs, sn) + t;
    } else {
        auto& poly = static_cast<b2PolygonShape&>(out);
        for (int i = 0; i < poly.m_count; ++i) {
            poly.m_vertices[i] = Rotate(poly.m_vertices[i], cs, sn) + t;
            poly.m_normals[i] = Rotate(poly.m_normals[i], cs, sn);
        }
        poly.m_centroid = Rotate(poly.m_centroid, cs, sn) + t;
    }
}

// Box2D's filter has 16 category bits, too few for 32 layers: the fixture's filter carries its
// layer index and the world's contact filter looks the pair up in the collision matrix.
// SetFilterData still is what makes Box2D re-check the fixture's contacts.
b2Filter PhysicsWorld::Impl::FilterFor(int layer) const {
    b2Filter f;
    f.categoryBits = uint16_t(ClampLayer(layer));
    f.maskBits = 0xFFFF;
    f.groupIndex = 0;
    return f;
}

void PhysicsWorld::Impl::ActivateCollider(Collider2D& c) {
    if (!c.isActiveAndEnabled()) return;
    SceneObject& o = c.object();
    Rigidbody2D* rb = o.GetComponentInParent<Rigidbody2D>();
    if (c.agent_ >= 0) {
        if (rb == c.rigidbody_) return;
        DetachCollider(c);
    }
    if (c.fixture_) {
        if (rb == c.rigidbody_) {
            if (c.ownBody_) {
                uint32_t v = o.transformVersion();
                if (v != c.syncedVersion_) {
                    UpdateShape(c);
                    Vec3 p = o.position();
                    c.ownBody_->SetTransform({p.x, p.y}, BodyAngle(nullptr, o));
                    c.syncedVersion_ = v;
                }
                c.ownBody_->SetEnabled(true);
                c.ownBody_->SetAwake(true);
            }
            return;
        }
        DetachCollider(c);
    }
    RegisterSlot(c);
    b2Body* body;
    if (rb) {
        EnsureBody(*rb);
        if (c.fixture_ || c.agent_ >= 0) return;  // adopted while the body was made
        if (rb->agent_ >= 0) {
            AttachAgentShape(c, *rb);
            return;
        }
        body = rb->body_;
        c.rigidbody_ = rb;
    } else {
        Vec3 p = o.position();
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(p.x, p.y);
        def.angle = BodyAngle(nullptr, o);
        body = world.CreateBody(&def);
        c.ownBody_ = body;
        c.rigidbody_ = nullptr;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape& shape = c.isCircle() ? static_cast<b2Shape&>(circle) : static_cast<b2Shape&>(box);
    ComputeShape(c, shape, c.builtScale_, c.builtRelPos_, c.builtRelAngle_);
    c.builtOffset_ = c.offset;
    c.builtSize_ = c.shapeSize();
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = c.isTrigger;
    def.friction = c.friction;
    def.restitution = c.restitution;
    def.density = 1.0f;
    def.filter = FilterFor(o.layer);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.builtLayer_ = o.layer;
    c.fixture_ = body->CreateFixture(&def);
    c.syncedVersion_ = o.transformVersion();
    c.denseIndex_ = int32_t(colliders.size());
    colliders.push_back(&c);
    if (rb) RefreshMass(*rb);
}

void PhysicsWorld::Impl::DeactivateCollider(Collider2D& c) {
    if (!c.fixture_ && c.agent_ < 0) return;
    if (c.ownBody_) {
        EndTriggerContacts(c);
        c.ownBody_->SetEnabled(false);  // kept for the next activation
        return;
    }
    // The whole body is going off with its object: keep the fixture, the body's disabling
    // ends the contacts. Otherwise (the collider alone goes off) the fixture goes.
    if (c.enabled() && c.rigidbody_ && !c.rigidbody_->object().activeInHierarchy()) return;
    DetachCollider(c);
}

void PhysicsWorld::Impl::DetachCollider(Collider2D& c) {
    if (c.agent_ >= 0) {
        DetachAgentShape(c);
        return;
    }
    if (c.fixture_ && c.fixture_->IsSensor()) EndTriggerContacts(c);
    if (c.ownBody_) {
        world.DestroyBody(c.ownBody_);
    } else if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);
        if (c.rigidbody_) {
            Rigidbody2D* rb = c.rigidbody_;
            c.fixture_ = nullptr;  // RefreshMass must not see it
            RefreshMass(*rb);
        }
    }
    c.ownBody_ = nullptr;
    c.fixture_ = nullptr;
    c.rigidbody_ = nullptr;
    if (c.denseIndex_ >= 0) {
        Collider2D* last = colliders.back();
        colliders[size_t(c.denseIndex_)] = last;
        last->denseIndex_ = c.denseIndex_;
        colliders.pop_back();
        c.denseIndex_ = -1;
    }
}

bool PhysicsWorld::Impl::ApplySettings(Collider2D& c) {
    b2Fixture* f = c.fixture_;
    if (f->IsSensor() != c.isTrigger) f->SetSensor(c.isTrigger);
    if (f->GetFriction() != c.friction) f->SetFriction(c.friction);
    if (f->GetRestitution() != c.restitution) f->SetRestitution(c.restitution);
    return c.offset != c.builtOffset_ || c.shapeSize() != c.builtSize_;
}

bool PhysicsWorld::Impl::UpdateShape(Collider2D& c, bool force) {
    Vec3 scale;
    Vec2 relPos;
    float relAngle;
    // Cheap test first: the common case is a collider on its body's own object, unscaled since.
    const SceneObject& o = c.object();
    bool onOwnObject = !c.rigidbody_ || &c.rigidbody_->object() == &o;
    if (!force && onOwnObject && o.lossyScale() == c.builtScale_ && RelativeAngle(c) == c.builtRelAngle_) return false;
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape& shape = c.isCircle() ? static_cast<b2Shape&>(circle) : static_cast<b2Shape&>(box);
    ComputeShape(c, shape, scale, relPos, relAngle);
    if (!force && scale == c.builtScale_ && relPos == c.builtRelPos_ && relAngle == c.builtRelAngle_) return false;
    c.builtOffset_ = c.offset;
    c.builtSize_ = c.shapeSize();
    c.builtScale_ = scale;
    c.builtRelPos_ = relPos;
    c.builtRelAngle_ = relAngle;
    // In place, so contacts on this fixture carry on; the caller refreshes the AABB.
    b2Shape* live = c.fixture_->GetShape();
    if (c.isCircle()) {
        auto* dst = static_cast<b2CircleShape*>(live);
        dst->m_radius = circle.m_radius;
        dst->m_p = circle.m_p;
    } else {
        auto* dst = static_cast<b2PolygonShape*>(live);
        dst->m_count = box.m_count;
        for (int i = 0; i < box.m_count; ++i) {
            dst->m_vertices[i] = box.m_vertices[i];
            dst->m_normals[i] = box.m_normals[i];
        }
        dst->m_centroid = box.m_centroid;
    }
    return true;
}

void PhysicsWorld::Impl::Refilter(Collider2D& c) {
    c.builtLayer_ = c.object().layer;
    if (!c.fixture_) return;
    c.fixture_->SetFilterData(FilterFor(c.builtLayer_));
    // Refiltering alone leaves new pairs for the end of the step; a transform write makes the
    // step look for them first, so a pair turned on touches in this very step.
    b2Body* body = c.fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    body->SetAwake(true);
}

}  // namespace platform
