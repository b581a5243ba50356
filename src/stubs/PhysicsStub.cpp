// Stand-in for the physics adapter until it lands: bodies are plain data, the world step does
// nothing and reports no contacts, and the overlap-circle query checks every active collider
// by hand (circles exactly, boxes unrotated).
#include <algorithm>
#include <cmath>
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

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;
};
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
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

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) const {
    std::vector<Collider2D*> out;
    if (!(radius >= 0)) return out;
    for (auto& o : impl_->engine->objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (o->layer < 0 || o->layer > 31 || !(layerMask & (1u << o->layer))) continue;
        Vec3 s = o->lossyScale();
        float scale = std::max(std::fabs(s.x), std::fabs(s.y));
        for (auto* c : o->GetComponents<Collider2D>()) {
            if (!c->isActiveAndEnabled()) continue;
            Vec3 p = o->TransformPoint({c->offset.x, c->offset.y, 0});
            float dx = p.x - center.x, dy = p.y - center.y;
            bool hit = false;
            if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
                float r = radius + circle->radius * scale;
                hit = dx * dx + dy * dy <= r * r;
            } else if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
                float hx = box->size.x * std::fabs(s.x) * 0.5f, hy = box->size.y * std::fabs(s.y) * 0.5f;
                float qx = std::max(0.0f, std::fabs(dx) - hx), qy = std::max(0.0f, std::fabs(dy) - hy);
                hit = qx * qx + qy * qy <= radius * radius;
            }
            if (hit) out.push_back(c);
        }
    }
    return out;
}
size_t PhysicsWorld::bodyCount() const { return 0; }
b2World& PhysicsWorld::world() { std::abort(); }

}  // namespace platform
