#pragma once
// Internals shared by the physics sources: the world's state and the operations the
// components call into. Not for game code.
#include <box2d/box2d.h>
#include <cstdint>
#include <vector>
#include "platform/physics/CrowdContacts.h"
#include "platform/physics/CrowdStore.h"
#include "platform/physics/Physics2D.h"

namespace platform {

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    explicit Impl(Engine& e);

    Engine& engine;
    b2World world;

    // Dense arrays, swap-removed: what the sync passes walk every step.
    std::vector<Rigidbody2D*> bodies;     // Rigidbody2D with a b2Body
    std::vector<Collider2D*> colliders;   // colliders with a fixture

    // Collider handles. A queued event may outlive its collider (scene unload frees it), so
    // events hold slot + generation and are dropped when the slot moved on.
    std::vector<Collider2D*> slots;
    std::vector<uint32_t> generations;
    std::vector<int32_t> freeSlots;
    uint64_t nextSerial = 0;

    struct Event {
        bool begin;
        int32_t slotA, slotB;
        uint32_t genA, genB;
        SceneObject* bodyObjectA;  // the rigidbody's object when the event was raised, or null
        SceneObject* bodyObjectB;
    };
    std::vector<Event> events;       // raised, not yet dispatched
    std::vector<Event> dispatching;  // batch being dispatched (kept for its capacity)

    uint32_t collisionMatrix[32];

    // The crowd: agents by index, their bodies and shapes, and which triggers touch them.
    CrowdStore crowd;
    CrowdContacts crowdContacts;
    std::vector<Rigidbody2D*> agentBodies;    // by agent; null when the index is free
    std::vector<Collider2D*> agentColliders;  // by agent; null while it has no shape
    std::vector<CrowdContacts::Change> crowdChanges;
    std::vector<int32_t> scratchAgents, scratchTouching;
    std::vector<Rigidbody2D*> kindChanges;  // bodies moving between Box2D and the crowd
    bool warnedCrowdShape = false;

    std::vector<Collider2D*> scratchColliders;
    mutable std::vector<b2Fixture*> scratchFixtures;

    // b2ContactListener: only records.
    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }
    void Record(b2Contact* contact, bool begin);

    // b2ContactFilter: the layer collision matrix.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        uint16_t la = a->GetFilterData().categoryBits, lb = b->GetFilterData().categoryBits;
        return (collisionMatrix[la & 31u] >> (lb & 31u)) & 1u;
    }

    // Bodies.
    void EnsureBody(Rigidbody2D& rb);
    void MakeB2Body(Rigidbody2D& rb);
    void AdoptColliders(Rigidbody2D& rb);
    void ActivateBody(Rigidbody2D& rb);
    void DeactivateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb, bool objectAlive);
    void RefreshMass(Rigidbody2D& rb);
    void ApplySettings(Rigidbody2D& rb);  // authored fields changed since the body was made

    void RebuildBody(Rigidbody2D& rb);  // after its kind changed (Box2D or crowd)

    // Crowd agents.
    void EnsureAgent(Rigidbody2D& rb);
    void ActivateAgent(Rigidbody2D& rb);
    void DeactivateAgent(Rigidbody2D& rb);
    void DestroyAgent(Rigidbody2D& rb, bool objectAlive);
    void AttachAgentShape(Collider2D& c, Rigidbody2D& rb);
    void DetachAgentShape(Collider2D& c);
    void RefreshAgentShape(Collider2D& c);
    void EndAgentContacts(int32_t agent);
    void EndTriggerContacts(Collider2D& trigger);
    void QueueCrowdChanges();
    void SyncAgentsBeforeStep();
    void SyncAgentsAfterStep();
    void UpdateCrowdTriggers();
    void OverlapAgents(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);

    // Colliders.
    void RegisterSlot(Collider2D& c);
    void FreeSlot(Collider2D& c);
    void ActivateCollider(Collider2D& c);
    void DeactivateCollider(Collider2D& c);
    void DetachCollider(Collider2D& c);
    // Rewrites the fixture's shape for the object's current scale and pose in the body;
    // returns true when it changed.
    bool UpdateShape(Collider2D& c, bool force = false);
    bool ApplySettings(Collider2D& c);  // true when the shape must be rebuilt
    void ComputeShape(const Collider2D& c, b2Shape& out, Vec3& scale, Vec2& relPos, float& relAngle) const;
    // The collider's turn in its body's frame, in degrees (see BodyAngle).
    static float RelativeAngle(const Collider2D& c);
    b2Filter FilterFor(int layer) const;
    void Refilter(Collider2D& c);

    // Step.
    void SyncBeforeStep();
    void SyncAfterStep();
    void Dispatch();

    void DetachEverything();
};

// The live world's internals, or null when there is no world.
PhysicsWorld::Impl* CurrentPhysics();

bool WouldBeActiveWithBody(const Collider2D& c, const SceneObject& bodyObject);

inline int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

// Box2D turns a body's frame with the platform's sinf and cosf, which round differently from
// one libm to the next. Only a free-turning dynamic body needs Box2D's angle (its solver turns
// it); every other body keeps angle 0, exact everywhere, and its colliders carry their
// objects' rotations in their shapes, turned with SimMath.
inline bool TurnsByItself(const Rigidbody2D* rb) {
    return rb && rb->bodyType == BodyType::Dynamic && !rb->fixedRotation;
}
// The angle in radians Box2D holds for a body on `o` (an own hidden body when rb is null).
inline float BodyAngle(const Rigidbody2D* rb, const SceneObject& o) {
    return TurnsByItself(rb) ? o.rotation() * kDeg2Rad : 0.0f;
}

}  // namespace platform
