#pragma once
// The hero's range trigger: enemies touching it are listed, in order of entry, in one shared list.
//
// Thousands of enemies enter and leave it each second and a death removes one three times (the
// killing hit, the deactivation, the contact's end): removals are counted and carried out in one
// pass at the next read of the list, not one scan and shift each.
#include <cstdint>
#include <vector>
#include "platform/core/Engine.h"

namespace hexfall {

class EnemiesInRange : public platform::Behaviour {
public:
    // The list in order of entry (an enemy may be in it more than once).
    static const std::vector<platform::SceneObject*>& List();
    static bool Empty();
    static void Add(platform::SceneObject* enemy);
    // Removes the first occurrence, if any.
    static void RemoveFirst(platform::SceneObject* enemy);
    static void Clear();
    // The enemy in range nearest the hero; ties go to the earlier entry. None when empty.
    static platform::SceneObject* FindBestTarget();

    void OnContactBegin(platform::Collider2D& other) override;
    void OnContactEnd(platform::Collider2D& other) override;

private:
    static void DropLeavers();
    static int32_t& CountOf(std::vector<int32_t>& counts, const platform::SceneObject* enemy);

    static inline std::vector<platform::SceneObject*> entries_;
    static inline std::vector<uint64_t> entryIds_;  // beside entries_: dropping reads no object
    // By object id: how many entries each enemy has (leavers not yet dropped taken off), and
    // how many of its first entries go at the next read.
    static inline std::vector<int32_t> listed_, leaving_;
    static inline size_t listedCount_ = 0, leavingCount_ = 0;  // entries counted in each
};

}  // namespace hexfall
