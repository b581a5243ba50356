/*
 * Builds small 2D physics scenes for tests and records their contact events as text. A test makes
 * objects, gives them bodies and colliders through the helpers, attaches a logger to those it
 * wants to watch, then advances the engine frame by frame. The loggers append to the fixture's one
 * shared list, so entries from several objects stand in the order the callbacks ran, and taking
 * the list empties it for the next stage.
 */
#pragma once
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {
using namespace platform;

// Writes "receiver+other" on contact begin and "receiver-other" on contact end.
struct ContactLog : Behaviour {
    explicit ContactLog(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    void OnContactBegin(Collider2D& o) override { log->push_back(object().name + "+" + o.object().name); }
    void OnContactEnd(Collider2D& o) override { log->push_back(object().name + "-" + o.object().name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are built in this order and destroyed in reverse, so the engine exists for the whole
    // life of the world.
    PhysicsWorld world{engine};
    std::vector<std::string> log;

    static constexpr float kDt = 0.02f;  // one physics step per frame

    SceneObject* Object(const std::string& name, Vec2 pos, SceneObject* parent = nullptr) {
        SceneObject* o = engine.CreateObject(name, parent);
        o->SetPosition(pos);
        return o;
    }
    Rigidbody2D* Body(SceneObject* o, BodyType type = BodyType::Dynamic, float mass = 1) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->mass = mass;
        return rb;
    }
    // Authored fields are read when the collider goes live, so objects are built inactive.
    CircleCollider2D* Circle(SceneObject* o, float radius, bool trigger = false) {
        // The earlier state is put back afterwards, so an object the test made inactive stays
        // inactive.
        bool was = o->activeSelf();
        o->SetActive(false);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        o->SetActive(was);
        return c;
    }
    BoxCollider2D* Box(SceneObject* o, Vec2 size, bool trigger = false) {
        bool was = o->activeSelf();
        o->SetActive(false);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        o->SetActive(was);
        return c;
    }
    void Logged(SceneObject* o) { o->AddComponent<ContactLog>(&log); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    std::vector<std::string> TakeLog() {
        auto out = log;
        log.clear();
        return out;
    }
};

}  // namespace physics_test
