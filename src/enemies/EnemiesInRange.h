#pragma once
// The hero's range trigger: enemies touching it are listed, in order of entry, in one shared list.
#include <vector>
#include "platform/core/Engine.h"

namespace hexfall {

class EnemiesInRange : public platform::Behaviour {
public:
    static inline std::vector<platform::SceneObject*> inRange;
    // The enemy in range nearest the hero; ties go to the earlier entry. None when empty.
    static platform::SceneObject* FindBestTarget();
    // Removes the first occurrence, if any.
    static void RemoveFirst(platform::SceneObject* enemy);

    void OnContactBegin(platform::Collider2D& other) override;
    void OnContactEnd(platform::Collider2D& other) override;
};

}  // namespace hexfall
