#pragma once
// 2D physics on Box2D: rigid bodies, circle and box colliders, trigger colliders with contact
// begin/end, layers and layer masks, overlap-circle queries.
//
// Mapping: a collider is a fixture on the body of the nearest Rigidbody2D on its object or a
// parent (a compound body); a collider with no Rigidbody2D above it gets a hidden kinematic body
// that follows its transform. Triggers are sensors. Contact events are collected during the world
// step (and when a body is disabled or destroyed) and dispatched after the step, never inside
// Box2D's callbacks. Only contacts that involve a trigger are reported. A contact begin/end goes
// to the behaviours of the collider's object and, when different, of its rigidbody's object.
//
// Crowd bodies (BodyType::Crowd) are not Box2D bodies: they are agents of a crowd store, solid
// circles that push each other apart and nothing else. A crowd body carries one solid circle
// collider on its own object; triggers learn their overlaps with agents after each step and
// report them like any other contact. Agents do not collide with Box2D's solid bodies.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;
class b2World;

namespace platform {

class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static, Crowd };

class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() { SetSteps(0); }
    ~Rigidbody2D() override;

    // Authored settings; read when the body is made and checked again before each step, so
    // setting them right after AddComponent works.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float gravityScale = 0.0f;
    bool fixedRotation = true;
    bool allowSleep = true;
    bool bullet = false;
    // Contacts are reported against static and kinematic bodies too (Box2D always does so
    // for dynamic bodies; kept so the game can state it).
    bool useFullKinematicContacts = false;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Continuous force for the next physics step.
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void SetBodyType(BodyType type);
    Vec2 position() const;  // the body's position after the latest step

    void OnActivate() override;
    void OnDeactivate() override;

    b2Body* b2body() const { return body_; }  // null for crowd bodies
    bool isCrowdAgent() const { return agent_ >= 0; }

private:
    friend class PhysicsWorld;
    b2Body* body_ = nullptr;
    int32_t agent_ = -1;  // index in the crowd store
    Vec2 pendingVelocity_{0, 0};
    uint32_t syncedVersion_ = 0;
    int32_t denseIndex_ = -1;  // slot in the world's array of live bodies
};

class Collider2D : public Behaviour {
public:
    Collider2D() { SetSteps(0); }
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset{0, 0};
    float friction = 0.4f;
    float restitution = 0.0f;

    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    friend class PhysicsWorld;
    virtual void BuildShape(float scaleX, float scaleY, void* shapeOut) const = 0;
    virtual bool isCircle() const = 0;
    virtual Vec2 shapeSize() const = 0;  // radius in x for circles
    b2Fixture* fixture_ = nullptr;
    int32_t agent_ = -1;  // the crowd agent whose shape this is, instead of a fixture
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // hidden kinematic body when no Rigidbody2D is above
    Vec3 builtScale_{0, 0, 0};
    uint32_t syncedVersion_ = 0;
    // Pose of this collider's object in its body's frame when the shape was last built.
    Vec2 builtRelPos_{0, 0};
    float builtRelAngle_ = 0;
    int builtLayer_ = -1;
    Vec2 builtOffset_{0, 0};
    Vec2 builtSize_{0, 0};
    int32_t denseIndex_ = -1;  // slot in the world's array of colliders with a fixture
    int32_t slot_ = -1;        // handle slot; queued contact events name colliders by slot and generation
    uint64_t serial_ = 0;      // registration order, for deterministic query results
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
protected:
    void BuildShape(float sx, float sy, void* shapeOut) const override;
    bool isCircle() const override { return true; }
    Vec2 shapeSize() const override { return {radius, 0}; }
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
protected:
    void BuildShape(float sx, float sy, void* shapeOut) const override;
    bool isCircle() const override { return false; }
    Vec2 shapeSize() const override { return size; }
};

// Layers by name, 32 at most; layer 0 is "Default". Every pair of layers collides unless turned off.
struct LayerMask {
    static int NameToLayer(const std::string& name);   // -1 when unknown
    static void DefineLayer(int index, const std::string& name);
    static uint32_t GetMask(const std::string& name);  // 0 when unknown
    static uint32_t GetMask(std::initializer_list<std::string> names);
    static std::string LayerToName(int layer);          // "" when unnamed or out of range
};

class PhysicsWorld : public PhysicsHook {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    static PhysicsWorld& Current();
    static bool HasCurrent();

    void StepWorld(float dt) override;
    void OnObjectDestroyed(SceneObject& o) override;
    void OnSceneUnloaded() override;

    void SetLayerCollision(int layerA, int layerB, bool collide);
    // Sees the bodies where the latest step left them; results are ordered by object creation.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) const;
    size_t bodyCount() const;  // Box2D bodies; crowd agents are counted apart
    size_t crowdCount() const;
    b2World& world();
    bool LayersCollide(int layerA, int layerB) const;

    // Solver iterations per step; fewer is cheaper in big crowds at the cost of softer stacking.
    int velocityIterations = 8;
    int positionIterations = 3;
    // Passes that push overlapping crowd agents apart in each step.
    int crowdSeparationPasses = 5;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
private:
    std::unique_ptr<Impl> impl_;
};

// Static shorthands in the engine's terms.
struct Physics2D {
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
        return PhysicsWorld::Current().OverlapCircleAll(center, radius, layerMask);
    }
};

}  // namespace platform
