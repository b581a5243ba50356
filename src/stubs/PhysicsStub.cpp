// Stand-in for the physics adapter until it lands: bodies and colliders are plain data, the
// world step does nothing and reports no contacts. Tests call OnContactBegin/End directly.
#include <cstdlib>
#include <map>
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics2D.h"

namespace platform {

namespace {
std::map<int, std::string>& Layers() {
    static std::map<int, std::string> layers = {{0, "Default"}};
    return layers;
}
std::map<const Rigidbody2D*, Vec2>& Velocities() {
    static std::map<const Rigidbody2D*, Vec2> v;
    return v;
}
PhysicsWorld* g_current = nullptr;
}  // namespace

Rigidbody2D::~Rigidbody2D() { Velocities().erase(this); }
Vec2 Rigidbody2D::velocity() const {
    auto it = Velocities().find(this);
    return it == Velocities().end() ? Vec2{} : it->second;
}
void Rigidbody2D::SetVelocity(Vec2 v) { Velocities()[this] = v; }
void Rigidbody2D::AddForce(Vec2) {}
void Rigidbody2D::AddForceAtPosition(Vec2, Vec2) {}
void Rigidbody2D::SetBodyType(BodyType type) { bodyType = type; }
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
    for (auto& [i, n] : Layers())
        if (n == name) return i;
    return -1;
}
void LayerMask::DefineLayer(int index, const std::string& name) { Layers()[index] = name; }
uint32_t LayerMask::GetMask(const std::string& name) {
    int l = NameToLayer(name);
    return l < 0 ? 0u : (1u << l);
}

struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    g_current = this;
    engine.SetPhysics(this);
}
PhysicsWorld::~PhysicsWorld() {
    if (g_current == this) g_current = nullptr;
    if (Engine::HasCurrent() && Engine::Current().physics() == this) Engine::Current().SetPhysics(nullptr);
}
PhysicsWorld& PhysicsWorld::Current() { return *g_current; }
void PhysicsWorld::StepWorld(float) {}
void PhysicsWorld::OnObjectDestroyed(SceneObject&) {}
void PhysicsWorld::SetLayerCollision(int, int, bool) {}
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2, float, uint32_t) const { return {}; }
size_t PhysicsWorld::bodyCount() const { return 0; }
b2World& PhysicsWorld::world() { std::abort(); }

}  // namespace platform
