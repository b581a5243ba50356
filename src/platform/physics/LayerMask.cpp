/*
 * Keeps one table of 32 layer names shared by all callers; a name's index there is also its bit
 * number in a mask.
 */
#include <array>
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace platform {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

void LayerMask::DefineLayer(int index, const std::string& name) {
    if (index < 0 || index >= 32) {
        Log::Error("DefineLayer: layer index " + std::to_string(index) + " is out of range 0..31");
        return;
    }
    if (index == 0 && name != "Default") {
        Log::Error("DefineLayer: layer 0 is \"Default\"");
        return;
    }
    // An empty name gets -1 here and so passes, which clears the slot; repeating a layer's own
    // name passes too.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) {
        Log::Error("DefineLayer: \"" + name + "\" is already layer " + std::to_string(existing));
        return;
    }
    Names()[size_t(index)] = name;
}

uint32_t LayerMask::GetMask(const std::string& name) {
    int l = NameToLayer(name);
    // Layer 3 gives 8; an unknown name adds no bit, and the unsigned 1 keeps the shift valid for
    // layer 31.
    return l < 0 ? 0u : 1u << l;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
    uint32_t m = 0;
    for (auto& n : names) m |= GetMask(n);
    return m;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[size_t(layer)];
}

}  // namespace platform
