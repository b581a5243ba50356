// Stand-in for the physics layer until the Box2D adapter lands: bodies keep the velocity they
// are given (nothing moves), colliders build nothing, layers are a name table.
#include <array>
#include <string>
#include <unordered_map>
#include "platform/physics/Physics2D.h"

namespace platform {
namespace {
std::unordered_map<const Rigidbody2D*, Vec2>& Velocities() {
    static std::unordered_map<const Rigidbody2D*, Vec2> v;
    return v;
}
std::array<std::string, 32>& Layers() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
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
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && Layers()[size_t(i)] == name) return i;
    return -1;
}
void LayerMask::DefineLayer(int index, const std::string& name) {
    if (index >= 0 && index < 32) Layers()[size_t(index)] = name;
}
uint32_t LayerMask::GetMask(const std::string& name) {
    int l = NameToLayer(name);
    return l < 0 ? 0u : (1u << l);
}

}  // namespace platform
