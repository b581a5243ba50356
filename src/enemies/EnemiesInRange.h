#pragma once
// The hero's range trigger: enemies touching it are listed, in order of entry, in one shared list.
//
// Thousands of enemies enter and leave it each second and a death removes one three times (the
// killing hit, the deactivation, the contact's end): removals are counted and carried out in one
// pass at the next read of the list, not one scan and shift each.
#include <cstdint>
#include <map>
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

    static inline std::vector<platform::SceneObject*> entries_;
    // Looked up only, never walked: how many entries each enemy has (leavers not yet dropped
    // taken off), and how many of its first entries go at the next read.
    static inline std::map<const platform::SceneObject*, int32_t> listed_;
    static inline std::map<const platform::SceneObject*, int32_t> leaving_;
};

}  // namespace hexfall
