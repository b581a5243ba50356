#pragma once
// An entity of a scene: name, tag, layer, active flag, 2D transform, children and behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Engine;
class Rigidbody2D;

class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Engine& engine() const { return *engine_; }
    uint64_t id() const { return id_; }

    // Active state. Active in the hierarchy only while it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Place among the scene's objects (finds walk them in this order); -1 once destroyed.
    int32_t registryIndex() const { return registryIndex_; }
    bool isTemplate() const { return isTemplate_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Transform: position (z kept 0 by the game), rotation in degrees about z, scale.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;          // world
    void SetPosition(Vec3 world);
    float rotation() const;         // world degrees
    void SetRotation(float degrees);
    Vec3 lossyScale() const;
    Vec2 right() const;             // world x axis
    Vec2 up() const;                // world y axis

    void Rotate(float degrees);                         // about own z axis
    void RotateAround(Vec2 point, float degrees);       // turns position and orientation
    void LookAt(Vec2 target);                           // right axis points at target
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    SceneObject* GetChild(int index) const { return children_.at(size_t(index)); }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* FindChild(const std::string& childName) const;
    bool IsChildOf(const SceneObject* ancestor) const;

    // Behaviours and components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* c : children_) {
            if (!includeInactive && !c->activeSelf()) continue;
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // The body that moves this object, if it has one (set by the physics layer).
    Rigidbody2D* body() const { return body_; }
    void SetBody(Rigidbody2D* body) { body_ = body; }
    // Bumped on every transform change of this object or a parent; physics compares it.
    uint32_t transformVersion() const;

private:
    friend class Engine;
    void Attach(std::unique_ptr<Behaviour> b);
    void PropagateActivation(bool parentActive);
    void TouchTransform();
    Vec3 ParentTransformPoint(Vec3 p) const;

    Engine* engine_;
    uint64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool isTemplate_ = false;
    bool persistent_ = false;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint32_t transformVersion_ = 0;
    bool identity_ = true;  // no offset, turn or scale of its own
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Rigidbody2D* body_ = nullptr;
    int32_t registryIndex_ = -1;
};

}  // namespace platform
