// Stand-in for the physics layer until the Box2D adapter lands: bodies and colliders keep their
// fields, no world steps and no contacts are reported (tests call the contact steps directly).
#include "platform/physics/Physics2D.h"
#include <map>

namespace platform {

// Keeps the engine so that the destructor can detach the world from it.
struct PhysicsWorld::Impl {
    Engine* engine = nullptr;
};

namespace {
// The world made last, handed out by Current; not owned here.
PhysicsWorld* g_world = nullptr;
std::map<std::string, int>& Layers() {
    static std::map<std::string, int> layers{{"Default", 0}};
    return layers;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;
// Reads zero even after SetVelocity, which drops its value.
Vec2 Rigidbody2D::velocity() const { return {}; }
void Rigidbody2D::SetVelocity(Vec2) {}
void Rigidbody2D::AddForce(Vec2) {}
void Rigidbody2D::AddForceAtPosition(Vec2, Vec2) {}
void Rigidbody2D::SetBodyType(BodyType type) { bodyType = type; }
// With no simulated body, the scene object's own position is the answer.
Vec2 Rigidbody2D::position() const { return object().position().xy(); }
void Rigidbody2D::OnActivate() {}
void Rigidbody2D::OnDeactivate() {}

Collider2D::~Collider2D() = default;
bool Collider2D::OverlapPoint(Vec2) const { return false; }
void Collider2D::OnActivate() {}
void Collider2D::OnDeactivate() {}
void CircleCollider2D::BuildShape(float, float, void*) const {}
void BoxCollider2D::BuildShape(float, float, void*) const {}

int LayerMask::NameToLayer(const std::string& name) {
    auto it = Layers().find(name);
    return it == Layers().end() ? -1 : it->second;
}
// Defining a name again moves it to the new index.
void LayerMask::DefineLayer(int index, const std::string& name) { Layers()[name] = index; }
uint32_t LayerMask::GetMask(const std::string& name) {
    int l = NameToLayer(name);
    // Layer 4 gives 16 and an unknown name 0; the shift needs an index from 0 to 31.
    return l < 0 ? 0u : (1u << l);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
    // From here the engine holds a plain pointer to this world, which the destructor has to take
    // back.
    engine.SetPhysics(this);
    g_world = this;
}
PhysicsWorld::~PhysicsWorld() {
    // Detaches only while an engine is current and still points at this world, so a world
    // registered later keeps its place.
    if (impl_->engine && Engine::HasCurrent() && impl_->engine->physics() == this) impl_->engine->SetPhysics(nullptr);
    if (g_world == this) g_world = nullptr;
}
// Needs a living world, as the pointer is null before the first one is made and after the current
// one is gone.
PhysicsWorld& PhysicsWorld::Current() { return *g_world; }
void PhysicsWorld::StepWorld(float) {}
void PhysicsWorld::OnObjectDestroyed(SceneObject&) {}
void PhysicsWorld::SetLayerCollision(int, int, bool) {}
// Area searches find no colliders, whatever the circle or mask.
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2, float, uint32_t) const { return {}; }
size_t PhysicsWorld::bodyCount() const { return 0; }

}  // namespace platform
