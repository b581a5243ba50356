// Stand-in until the physics adapter lands: colliders without shapes, layers by name only.
#include <string>
#include <vector>
#include "platform/physics/Physics2D.h"

namespace platform {

Collider2D::~Collider2D() = default;
void Collider2D::OnActivate() {}
void Collider2D::OnDeactivate() {}
bool Collider2D::OverlapPoint(Vec2) const { return false; }

namespace {
std::vector<std::string>& Layers() {
    // One slot for each bit of a 32-bit mask; an empty name marks a free slot.
    static std::vector<std::string> names(32);
    names[0] = "Default";
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // The first match wins, and an empty name finds nothing although free slots hold one.
    auto& names = Layers();
    for (size_t i = 0; i < names.size(); ++i)
        if (!name.empty() && names[i] == name) return int(i);
    return -1;
}
void LayerMask::DefineLayer(int index, const std::string& name) {
    // Slot 0 stays Default, and an index outside 1 to 31 is ignored.
    if (index > 0 && index < 32) Layers()[size_t(index)] = name;
}
uint32_t LayerMask::GetMask(const std::string& name) {
    int layer = NameToLayer(name);
    // Layer 3 gives 8; an unknown name gives a mask with no bits.
    return layer < 0 ? 0u : (1u << layer);
}

}  // namespace platform
