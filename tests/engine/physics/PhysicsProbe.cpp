/*
 * Turns physics callbacks into text entries in one list shared by every probe, so a test can count
 * events across objects. The list outlives each test, which is why the fixture's SetUp clears it.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace fl::test {

void PhysicsProbe::bind(ClassBinder<PhysicsProbe>& c) { c.field("destroySelfOnEvent", &PhysicsProbe::destroySelfOnEvent); }
FLETCHER_COMPONENT(PhysicsProbe)

std::vector<std::string>& PhysicsProbe::heard() {
    static std::vector<std::string> h;
    return h;
}

void PhysicsProbe::triggerEntered(Collider& other) {
    heard().push_back("trigger:" + object().name() + ":" + other.object().name());
    // Comes after the entry is written, so the event that ends the object is still counted.
    if (destroySelfOnEvent) runtime().destroy(&object());
}

void PhysicsProbe::collisionEntered(const Collision& c) {
    heard().push_back("collision:" + object().name() + ":" + c.object().name());
    collisions.push_back(c);
    if (destroySelfOnEvent) runtime().destroy(&object());
}

void PhysicsProbe::pointerPressed() { heard().push_back("press:" + object().name()); }

}  // namespace fl::test
