// The world's side of crowd bodies: agents made for Rigidbody2D of the crowd kind, their shapes,
// syncing with the objects around the step, and trigger contacts found by grid queries.
#include <algorithm>
#include <cmath>
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace platform {
namespace {
constexpr float kMinRadius = 1e-3f;

// Same test as the contact of a circle with a polygon: the polygon's skin radius counts.
bool CircleTouchesPolygon(const b2PolygonShape& poly, const b2Transform& xf, b2Vec2 center, float radius) {
    // In the polygon's own frame its vertices and normals can be used as stored.
    b2Vec2 c = b2MulT(xf, center);
    float reach = radius + poly.m_radius;
    int32 edge = 0;
    float separation = -b2_maxFloat;
    for (int32 i = 0; i < poly.m_count; ++i) {
        float s = b2Dot(poly.m_normals[i], c - poly.m_vertices[i]);
        // One face plane farther away than reach is enough to rule out a touch. Otherwise the face
        // with the largest separation is the one to examine.
        if (s > reach) return false;
        if (s > separation) {
            separation = s;
            edge = i;
        }
    }
    if (separation < b2_epsilon) return true;  // centre inside
    b2Vec2 v1 = poly.m_vertices[edge];
    b2Vec2 v2 = poly.m_vertices[edge + 1 < poly.m_count ? edge + 1 : 0];
    // Past either end of the face the corner decides. For a box reaching to 1 on both axes and a
    // circle of radius 0.5 at (1.4, 1.4), both faces are only 0.4 away, but the squared corner
    // distance is 0.32, beyond a reach of just over 0.5, so there is no touch.
    if (b2Dot(c - v1, v2 - v1) <= 0) return b2DistanceSquared(c, v1) < reach * reach;
    if (b2Dot(c - v2, v1 - v2) <= 0) return b2DistanceSquared(c, v2) < reach * reach;
    return true;  // within the face's slab and closer than reach
}
}  // namespace

size_t PhysicsWorld::crowdCount() const { return size_t(impl_->crowd.liveCount()); }

// ---------------------------------------------------------------- agents

void PhysicsWorld::Impl::EnsureAgent(Rigidbody2D& rb) {
    SceneObject& o = rb.object();
    int32_t a = crowd.Add(o.position().xy(), 0, rb.mass, rb.linearDamping, o.layer);
    crowd.SetSolid(a, false);  // until its circle comes
    crowd.SetEnabled(a, rb.isActiveAndEnabled());
    crowd.SetVelocity(a, rb.pendingVelocity_);
    // Both tables are indexed by agent number and grow together, so one size check serves for
    // both.
    if (agentBodies.size() <= size_t(a)) {
        agentBodies.resize(size_t(a) + 1, nullptr);
        agentColliders.resize(size_t(a) + 1, nullptr);
    }
    agentBodies[size_t(a)] = &rb;
    agentColliders[size_t(a)] = nullptr;
    rb.agent_ = a;
    rb.syncedVersion_ = o.transformVersion();
}

void PhysicsWorld::Impl::ActivateAgent(Rigidbody2D& rb) {
    int32_t a = rb.agent_;
    // A circle can stay attached while its body is off. If it would not come back along with the
    // body, it has to go now, or the agent would be solid without an active collider.
    if (Collider2D* c = agentColliders[size_t(a)]; c && !WouldBeActiveWithBody(*c, rb.object())) DetachAgentShape(*c);
    SceneObject& o = rb.object();
    uint32_t v = o.transformVersion();
    // The sync before a step skips disabled agents, so a move made while the body was off is
    // picked up here.
    if (v != rb.syncedVersion_) {
        crowd.SetPosition(a, o.position().xy());
        rb.syncedVersion_ = v;
    }
    crowd.SetEnabled(a, true);
}

void PhysicsWorld::Impl::DeactivateAgent(Rigidbody2D& rb) {
    EndAgentContacts(rb.agent_);
    crowd.SetEnabled(rb.agent_, false);
}

void PhysicsWorld::Impl::DestroyAgent(Rigidbody2D& rb, bool objectAlive) {
    int32_t a = rb.agent_;
    // The shape goes first, while both tables still name this agent: QueueCrowdChanges needs the
    // collider and the body to build the end events.
    if (Collider2D* c = agentColliders[size_t(a)]) DetachAgentShape(*c);
    EndAgentContacts(a);
    crowd.Remove(a);
    agentBodies[size_t(a)] = nullptr;
    rb.agent_ = -1;
    if (objectAlive && rb.object().body() == &rb) rb.object().SetBody(nullptr);
}

// An agent is one solid circle on the body's own object; anything else is left out, said once.
void PhysicsWorld::Impl::AttachAgentShape(Collider2D& c, Rigidbody2D& rb) {
    int32_t a = rb.agent_;
    // The first fitting circle takes the agent. A refused collider keeps agent_ at -1 and has no
    // part in the crowd.
    if (&c.object() != &rb.object() || !c.isCircle() || c.isTrigger || agentColliders[size_t(a)]) {
        if (!warnedCrowdShape)
            Log::Error("crowd body on '" + rb.object().name +
                       "': only one solid circle collider on the body's own object is used; others are ignored");
        warnedCrowdShape = true;
        return;
    }
    c.agent_ = a;
    c.rigidbody_ = &rb;
    agentColliders[size_t(a)] = &c;
    // Needs agent_ set above, since the radius is stored under that number. The agent turns solid
    // only once it has its radius.
    RefreshAgentShape(c);
    c.builtLayer_ = c.object().layer;
    c.syncedVersion_ = c.object().transformVersion();
    crowd.SetSolid(a, true);
}

void PhysicsWorld::Impl::RefreshAgentShape(Collider2D& c) {
    Vec3 scale = c.object().lossyScale();
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 with scale
    // (2, -3) gives 1.5. The floor below keeps a zero scale from giving a zero radius.
    float r = c.shapeSize().x * std::max(std::fabs(scale.x), std::fabs(scale.y));
    crowd.SetRadius(c.agent_, std::max(kMinRadius, r));
    c.builtScale_ = scale;
    c.builtSize_ = c.shapeSize();
    c.builtOffset_ = c.offset;
}

void PhysicsWorld::Impl::DetachAgentShape(Collider2D& c) {
    int32_t a = c.agent_;
    // Must come before the table entry is cleared, because QueueCrowdChanges drops changes whose
    // agent has no collider and the end events would be lost.
    EndAgentContacts(a);
    crowd.SetSolid(a, false);
    agentColliders[size_t(a)] = nullptr;
    c.agent_ = -1;
    c.rigidbody_ = nullptr;
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::EndAgentContacts(int32_t agent) {
    crowdContacts.EndAgent(agent, crowdChanges);
    QueueCrowdChanges();
}

void PhysicsWorld::Impl::EndTriggerContacts(Collider2D& trigger) {
    // The trigger must still hold its slot here, as the queue looks it up by that number; the
    // collider's destructor therefore detaches before it frees the slot.
    if (trigger.slot_ < 0 || crowdContacts.empty()) return;
    crowdContacts.EndTrigger(trigger.slot_, crowdChanges);
    QueueCrowdChanges();
}

// Party A is the trigger, B the agent: the same queue and dispatch as Box2D's contacts.
void PhysicsWorld::Impl::QueueCrowdChanges() {
    for (const auto& ch : crowdChanges) {
        Collider2D* t = slots[size_t(ch.trigger)];
        Collider2D* c = agentColliders[size_t(ch.agent)];
        if (!t || !c) continue;
        // Each slot travels with its generation, which FreeSlot raises. An event queued for slot 5
        // at generation 1 can thus be told from a new collider that took slot 5 at generation 2.
        events.push_back({ch.begin, t->slot_, c->slot_, generations[size_t(t->slot_)], generations[size_t(c->slot_)],
                          t->rigidbody_ ? &t->rigidbody_->object() : nullptr, &agentBodies[size_t(ch.agent)]->object()});
    }
    crowdChanges.clear();
}

// After the step, with every body where the step left it.
void PhysicsWorld::Impl::UpdateCrowdTriggers() {
    // With no agents left the pass still runs while contacts remain, so that they can end.
    if (crowd.liveCount() == 0 && crowdContacts.empty()) return;
    crowdContacts.BeginPass();
    for (Collider2D* c : colliders) {
        b2Fixture* f = c->fixture_;
        if (!f->IsSensor()) continue;
        b2Body* body = f->GetBody();
        // Skipped triggers get no Update in this pass, so EndUnvisited below ends whatever
        // contacts they had.
        if (!body->IsEnabled()) continue;
        const b2Transform& xf = body->GetTransform();
        const b2Shape* shape = f->GetShape();
        b2AABB box;
        shape->ComputeAABB(&box, xf, 0);
        scratchTouching.clear();
        // The bounding box only gathers candidates; the exact tests follow. They keep the
        // candidates' order, and the merge in CrowdContacts::Update relies on ascending agent
        // numbers.
        if (crowd.liveCount() > 0) crowd.Query({box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}, scratchAgents);
        else scratchAgents.clear();
        // One bit per layer that the trigger's layer meets: a row of 5 lets agents on layers 0 and
        // 2 through.
        uint32_t row = collisionMatrix[ClampLayer(c->builtLayer_)];
        if (shape->GetType() == b2Shape::e_circle) {
            auto* circle = static_cast<const b2CircleShape*>(shape);
            b2Vec2 centre = b2Mul(xf, circle->m_p);
            for (int32_t a : scratchAgents) {
                if (!((row >> crowd.layer(a)) & 1u)) continue;
                Vec2 p = crowd.position(a);
                float dx = p.x - centre.x, dy = p.y - centre.y, reach = circle->m_radius + crowd.radius(a);
                // Strictly less, so circles that just meet do not touch: radii 1 and 0.5 at
                // distance 1.5 compare 2.25 with 2.25.
                if (dx * dx + dy * dy < reach * reach) scratchTouching.push_back(a);
            }
        } else if (shape->GetType() == b2Shape::e_polygon) {
            auto* poly = static_cast<const b2PolygonShape*>(shape);
            for (int32_t a : scratchAgents) {
                if (!((row >> crowd.layer(a)) & 1u)) continue;
                Vec2 p = crowd.position(a);
                if (CircleTouchesPolygon(*poly, xf, {p.x, p.y}, crowd.radius(a))) scratchTouching.push_back(a);
            }
        }
        // Called for an empty list too: that ends the old contacts and marks the trigger as
        // visited.
        crowdContacts.Update(c->slot_, scratchTouching, crowdChanges);
    }
    crowdContacts.EndUnvisited(crowdChanges);
    QueueCrowdChanges();
}

// ---------------------------------------------------------------- step

namespace {
// The bodies and objects of thousands of agents lie all over the heap: fetched a little ahead,
// the sync loops do not stall on each one.
constexpr int32_t kAhead = 8;
// Works in two stages, because finding a body's object means reading the body first. At a = 8 it
// asks for body 24 and for the object of body 16, whose own memory was asked for at a = 0.
inline void FetchAhead(const std::vector<Rigidbody2D*>& bodies, int32_t a, int32_t n) {
    if (a + 2 * kAhead < n)
        if (Rigidbody2D* far = bodies[size_t(a + 2 * kAhead)]) __builtin_prefetch(far);
    if (a + kAhead < n)
        if (Rigidbody2D* near = bodies[size_t(a + kAhead)]) __builtin_prefetch(&near->object());
}
}  // namespace

// Transforms the game set since the last step go into the store, with the authored settings.
void PhysicsWorld::Impl::SyncAgentsBeforeStep() {
    const int32_t n = crowd.end();
    for (int32_t a = 0; a < n; ++a) {
        FetchAhead(agentBodies, a, n);
        Rigidbody2D* rb = agentBodies[size_t(a)];
        if (!rb || !crowd.enabled(a)) continue;
        // A body that is no longer of the crowd kind is only queued here, which leaves the agent
        // tables unchanged during the loop.
        if (rb->bodyType != BodyType::Crowd) {
            kindChanges.push_back(rb);
            continue;
        }
        if (rb->mass != crowd.mass(a)) crowd.SetMass(a, rb->mass);
        if (rb->linearDamping != crowd.damping(a)) crowd.SetDamping(a, rb->linearDamping);
        SceneObject& o = rb->object();
        if (o.layer != crowd.layer(a)) crowd.SetLayer(a, o.layer);
        Collider2D* c = agentColliders[size_t(a)];
        uint32_t v = o.transformVersion();
        // An unchanged version means nobody moved the object since the last sync, and the store's
        // own position stands.
        if (v != rb->syncedVersion_) {
            rb->syncedVersion_ = v;
            crowd.SetPosition(a, o.position().xy());
            if (c && o.lossyScale() != c->builtScale_) RefreshAgentShape(*c);
        }
        // Catches a size edited without a transform change. After a refresh just above, the sizes
        // already match and this does nothing.
        if (c && c->shapeSize() != c->builtSize_) RefreshAgentShape(*c);
    }
}

void PhysicsWorld::Impl::SyncAgentsAfterStep() {
    const int32_t n = crowd.end();
    for (int32_t a = 0; a < n; ++a) {
        FetchAhead(agentBodies, a, n);
        Rigidbody2D* rb = agentBodies[size_t(a)];
        if (!rb || !crowd.enabled(a)) continue;
        SceneObject& o = rb->object();
        Vec2 p = crowd.position(a);
        // The crowd moves in x and y only, so z is carried over. Without a parent the local z is
        // the world z.
        float z = o.parent() ? o.position().z : o.localPosition().z;
        o.SetPosition({p.x, p.y, z});
        // Read again after the write, or the next sync would take this move for one made by the
        // game.
        rb->syncedVersion_ = o.transformVersion();
    }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::Impl::OverlapAgents(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    if (crowd.liveCount() == 0) return;
    crowd.Query({center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}, scratchAgents);
    for (int32_t a : scratchAgents) {
        Collider2D* c = agentColliders[size_t(a)];
        if (!c || !c->isActiveAndEnabled()) continue;
        int layer = c->object().layer;
        // The range check comes before the shift, which is undefined for a negative count or one
        // of 32 and more. Such layers match no mask.
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
        Vec2 d = crowd.position(a) - center;
        float reach = radius + crowd.radius(a);
        // Hits are added to what out already holds.
        if (d.SqrLength() < reach * reach) out.push_back(c);
    }
}

}  // namespace platform
