/*
 * Keeps a tree of objects whose transforms are stored relative to their parents and whose world
 * values are worked out by walking the parent chain on each read. Setters write the local fields
 * and then call TouchTransform, which renews the version and the identity shortcut. SetActive and
 * SetParent both end in PropagateActivation, which carries the active state down the tree and has
 * the engine run the behaviours' steps. Those steps may call back into the same object.
 */
#include "platform/core/SceneObject.h"
#include <algorithm>
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/SimMath.h"

namespace platform {
namespace {
Vec2 RotateVec(Vec2 v, float degrees) {
    // Most objects are unrotated; this runs for every level of every position read.
    if (degrees == 0) return v;
    float r = degrees * kDeg2Rad;
    float c = SimMath::Cos(r), s = SimMath::Sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

SceneObject::SceneObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), id_(engine.NextObjectId()) {}

SceneObject::~SceneObject() = default;

// Must follow every write to the local fields: TransformPoint and its inverse skip this object's
// arithmetic on the strength of identity_, so a stale flag would ignore the new values.
void SceneObject::TouchTransform() {
    transformVersion_ = engine_->NextTransformVersion();
    identity_ = localPosition_ == Vec3{} && localRotation_ == 0.0f && localScale_ == Vec3::One();
}

// Takes the largest version along the parent chain, so moving a parent shows up here without
// visiting its children.
uint32_t SceneObject::transformVersion() const {
    uint32_t v = transformVersion_;
    for (const SceneObject* p = parent_; p; p = p->parent_) v = std::max(v, p->transformVersion_);
    return v;
}

void SceneObject::SetLocalPosition(Vec3 p) { localPosition_ = p; TouchTransform(); }
void SceneObject::SetLocalRotation(float d) { localRotation_ = d; TouchTransform(); }
void SceneObject::SetLocalScale(Vec3 s) { localScale_ = s; TouchTransform(); }

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    // Pool holders and other plain grouping objects move nothing: skip their arithmetic.
    if (identity_) return parent_ ? parent_->TransformPoint(local) : local;
    // Scale, then turn, then offset, then the parent's own transform. With scale 2, rotation 90
    // and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vec3 scaled = Vec3::Scale(local, localScale_);
    Vec2 r = RotateVec(scaled.xy(), localRotation_);
    Vec3 p{r.x + localPosition_.x, r.y + localPosition_.y, scaled.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 SceneObject::ParentTransformPoint(Vec3 p) const { return parent_ ? parent_->TransformPoint(p) : p; }

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    if (identity_) return parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in the opposite order: parents first, then offset, turn and scale.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = p - localPosition_;
    Vec2 r = RotateVec(d.xy(), -localRotation_);
    // An axis scaled to 0 cannot be undone; dividing by 1 keeps the result finite.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {r.x / safe(localScale_.x), r.y / safe(localScale_.y), d.z / safe(localScale_.z)};
}

Vec3 SceneObject::position() const { return ParentTransformPoint(localPosition_); }

void SceneObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    TouchTransform();
}

// A plain sum, not wrapped to a full turn: 350 under a parent at 20 gives 370.
float SceneObject::rotation() const {
    float r = localRotation_;
    for (const SceneObject* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void SceneObject::SetRotation(float degrees) {
    float parentRot = parent_ ? parent_->rotation() : 0.0f;
    localRotation_ = degrees - parentRot;
    TouchTransform();
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Vec2 SceneObject::right() const { return RotateVec({1, 0}, rotation()); }
Vec2 SceneObject::up() const { return RotateVec({0, 1}, rotation()); }

void SceneObject::Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

void SceneObject::RotateAround(Vec2 point, float degrees) {
    Vec3 p = position();
    Vec2 r = RotateVec(p.xy() - point, degrees);
    SetPosition({point.x + r.x, point.y + r.y, p.z});
    SetRotation(rotation() + degrees);
}

void SceneObject::LookAt(Vec2 target) {
    Vec2 d = target - position().xy();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (d.SqrLength() == 0) return;
    SetRotation(SimMath::Atan2(d.y, d.x) * kRad2Deg);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // no cycles
    // World values are read while the old parent is still linked; after the relinking they would
    // come from the new chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = worldRot - (parent_ ? parent_->rotation() : 0.0f);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto safe = [](float v) { return v == 0 ? 1.0f : v; };
        // Per axis: a world scale of 6 under a parent of 3 becomes a local 2.
        localScale_ = {worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)};
    }
    TouchTransform();
    // A template is relinked, but no activation steps run for it.
    if (isTemplate_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (parent_ && parent_->isTemplate_) parentActive = false;
    PropagateActivation(parentActive);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// Looks at direct children only; of two with the same name, the one attached earlier wins.
SceneObject* SceneObject::FindChild(const std::string& childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    PropagateActivation(parentActive);
}

// Brings activeInHierarchy in line with the parent's state, running activation or deactivation
// steps parent first. Callbacks may change the hierarchy, so every step re-checks the state.
void SceneObject::PropagateActivation(bool parentActive) {
    bool shouldBeActive = parentActive && activeSelf_ && !destroyed_;
    // No change here means none below either, so the walk stops.
    if (shouldBeActive == activeInHierarchy_) return;
    // Set before the steps run, so a callback that switches this object again compares against the
    // new state.
    activeInHierarchy_ = shouldBeActive;
    if (shouldBeActive) {
        // Indexed, with the size read each time, because a callback may attach behaviours and move
        // the vector's storage.
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            // A callback switched the object off; that nested call has already run the
            // deactivation steps and gone through the children.
            if (!activeInHierarchy_) return;
            engine_->ActivateBehaviour(*behaviours_[i]);
        }
    } else {
        for (size_t i = 0; i < behaviours_.size(); ++i) engine_->DeactivateBehaviour(*behaviours_[i]);
    }
    // Copy: a child's steps may reparent siblings.
    std::vector<SceneObject*> kids = children_;
    for (auto* c : kids) {
        // A child moved away by a callback got its state from its new parent in SetParent.
        if (c->parent_ != this) continue;
        // Passes the present state rather than shouldBeActive, which a callback may have made out
        // of date.
        c->PropagateActivation(activeInHierarchy_);
    }
}

void SceneObject::Attach(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    // Taken before the move, which leaves b empty. The engine is told last, when the behaviour
    // already knows its object and is in the list.
    Behaviour& ref = *b;
    behaviours_.push_back(std::move(b));
    engine_->OnBehaviourAttached(ref);
}

}  // namespace platform
