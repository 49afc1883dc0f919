/*
 * Gives physics tests an empty scene with physics and presses running, plus a log of the events
 * their objects hear. A test builds objects with the helpers, adds a probe to those that should
 * listen, advances time with steps() and then reads heard() or count(). The log is one static list
 * shared by the probes, so SetUp empties it before each test.
 */
#pragma once
// Shared helpers for the physics tests: a runtime with the physics layer, a
// component that records the events it hears, and builders for bodies.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/input/Presses.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {

// Records "trigger:<self>:<other>", "collision:<self>:<other>", "press:<self>".
class PhysicsProbe : public Component {
public:
    static void bind(ClassBinder<PhysicsProbe>& c);
    static std::vector<std::string>& heard();
    // When set, the probe destroys its own object on its first event.
    bool destroySelfOnEvent = false;
    // Kept per probe, unlike heard(), so a test can read the contact data one object received.
    std::vector<Collision> collisions;

    void triggerEntered(Collider& other) override;
    void collisionEntered(const Collision& c) override;
    void pointerPressed() override;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsProbe::heard().clear();
        auto p = std::make_unique<PhysicsSystem>();
        // Taken before the move, which leaves p empty. The runtime then owns the system and this
        // pointer only borrows it.
        physics = p.get();
        t->addSubsystem(std::move(p));
        t->addSubsystem(std::make_unique<PressSystem>());
        t.loadScene(R"({"objects": []})");
    }

    // One fixed step: frames of exactly 0.02 s.
    void steps(int n) { t.frames(n, 0.02); }

    // The position is in world space even when a parent is given, since it is set after the object
    // is attached.
    SceneObject& object(const std::string& name, const Vec3& pos, SceneObject* parent = nullptr) {
        SceneObject& o = t->createObject(name, parent);
        o.setPosition(pos);
        return o;
    }
    Collider& box(SceneObject& o, const Vec3& size, bool trigger = false) {
        auto& c = o.addComponent<Collider>();
        c.shape = ColliderShape::Box;
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    Collider& sphere(SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.addComponent<Collider>();
        c.shape = ColliderShape::Sphere;
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    RigidBody& body(SceneObject& o, float mass = 1, bool gravity = true) {
        auto& b = o.addComponent<RigidBody>();
        b.mass = mass;
        b.useGravity = gravity;
        return b;
    }
    PhysicsProbe& probe(SceneObject& o) { return o.addComponent<PhysicsProbe>(); }
    std::vector<std::string>& heard() { return PhysicsProbe::heard(); }
    // Compares whole entries, adding 1 for each match. "trigger:a:b" does not count "trigger:b:a",
    // so each side of a pair needs its own call.
    int count(const std::string& entry) const {
        int n = 0;
        for (auto& e : PhysicsProbe::heard()) n += e == entry;
        return n;
    }

    TestRuntime t;
    PhysicsSystem* physics = nullptr;
};

}  // namespace fl::test
