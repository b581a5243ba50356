#pragma once
// The active instances of one drawable type, kept by the components themselves on activation
// and deactivation, so the renderer never scans every object of the scene for them. The order
// of the list is arbitrary; draw order comes from sort keys and each component's drawSeq.
#include <cstdint>
#include <vector>

namespace platform {

// Creation order of drawables: the last tie-break of the draw order, stable from run to run.
inline uint32_t NextDrawSeq() {
    static uint32_t seq = 0;
    return ++seq;
}

template <class T>
class ActiveList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    // `slot` is the component's own bookkeeping field (-1 when not listed).
    static void Add(T* item, int32_t& slot) {
        if (slot >= 0) return;
        auto& v = Items();
        slot = int32_t(v.size());
        v.push_back(item);
    }
    static void Remove(int32_t& slot) {
        if (slot < 0) return;
        auto& v = Items();
        T* last = v.back();
        v[size_t(slot)] = last;
        last->drawSlot_ = slot;
        v.pop_back();
        slot = -1;
    }
};

}  // namespace platform
