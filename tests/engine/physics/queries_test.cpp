// Ray casts, the pointer ray from the main camera, the pressed notice, the
// place of physics events in the frame, and template fields refused at load.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/camera/Camera.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

// ---- ray casts ------------------------------------------------------------------

// A row of things along +z from the origin: a trigger apple, a target whose
// collider sits on a child (a body on the parent), a wall, and a far hill.
class PhysicsRays : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        apple = &object("apple", {0, 0, 4});
        sphere(*apple, 0.15f, true);
        target = &object("target", {0, 0, 10});
        body(*target, 2, false).isKinematic = true;
        face = &object("face", {0, 0, 10}, target);
        box(*face, {2, 2, 0.2f});
        loose = &object("loose", {3, 0, 10});
        sphere(*loose, 0.5f);
        body(*loose, 1, false);
        wall = &object("wall", {0, 0, 30});
        box(*wall, {4, 4, 1});
        hill = &object("hill", {0, 0, 5000});
        box(*hill, {50, 50, 2});
        steps(1);
    }

public:
    SceneObject *apple = nullptr, *target = nullptr, *face = nullptr, *loose = nullptr, *wall = nullptr,
                *hill = nullptr;
};

TEST_F(PhysicsRays, NearestHitOnlyWithTheObjectThatCarriesTheBody) {
    struct Case {
        const char* what;
        Ray ray;
        float maxDistance;
        SceneObject* PhysicsRays::*collider;  // whose collider is hit; nullptr: no hit
        SceneObject* PhysicsRays::*object;    // the reported object
        bool hasBody;
        float distance;
    };
    const Case cases[] = {
        // A trigger in front counts: the apple is hit, not what lies behind it.
        {"apple first", {{0, 0, 0}, {0, 0, 1}}, PhysicsSystem::kUnlimited, &PhysicsRays::apple, &PhysicsRays::apple,
         false, 4 - 0.15f},
        // Collider on a child of a body: the object is the body's, the collider the child's.
        {"child collider of a body", {{0, 0.5f, 0}, {0, 0, 1}}, PhysicsSystem::kUnlimited, &PhysicsRays::face,
         &PhysicsRays::target, true, 10 - 0.1f},
        {"its own body", {{3, 0, 0}, {0, 0, 1}}, PhysicsSystem::kUnlimited, &PhysicsRays::loose,
         &PhysicsRays::loose, true, 10 - 0.5f},
        // From behind the target the wall is nearest.
        {"static wall", {{0, 0, 20}, {0, 0, 1}}, PhysicsSystem::kUnlimited, &PhysicsRays::wall, &PhysicsRays::wall,
         false, 9.5f},
        // Unlimited length: a hill nearly 5 km away.
        {"far away", {{0, 0, 40}, {0, 0, 1}}, PhysicsSystem::kUnlimited, &PhysicsRays::hill, &PhysicsRays::hill,
         false, 5000 - 1 - 40},
        // A direction that is not unit length is normalised: distance in world units.
        {"long direction", {{0, 0.5f, 0}, {0, 0, 7}}, PhysicsSystem::kUnlimited, &PhysicsRays::face,
         &PhysicsRays::target, true, 9.9f},
        {"too short", {{0, 0.5f, 0}, {0, 0, 1}}, 9.8f, nullptr, nullptr, false, 0},
        {"looking away", {{0, 0, -1}, {0, 0, -1}}, PhysicsSystem::kUnlimited, nullptr, nullptr, false, 0},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, PhysicsSystem::kUnlimited, nullptr, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        const auto hit = physics->raycast(c.ray, c.maxDistance);
        if (!c.collider) {
            EXPECT_FALSE(hit) << c.what << ": hit " << hit->collider->object().name();
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(&hit->collider->object(), this->*c.collider) << c.what;
        EXPECT_EQ(hit->object, this->*c.object) << c.what;
        EXPECT_EQ(hit->rigidBody != nullptr, c.hasBody) << c.what;
        if (c.hasBody) {
            EXPECT_EQ(&hit->rigidBody->object(), this->*c.object) << c.what;
        }
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f * std::max(1.0f, c.distance / 100)) << c.what;
        const Vec3 along = c.ray.origin + glm::normalize(c.ray.direction) * hit->distance;
        EXPECT_NEAR(glm::length(hit->point - along), 0, 1e-2f) << c.what;
    }
}

TEST_F(PhysicsRays, ReadsTheWorldAsObjectsStandNow) {
    // Moved by code in this frame, before any physics step: the ray sees it.
    wall->setPosition({0, 0, 15});
    target->setActive(false);
    const auto hit = physics->raycast({{0, 0.5f, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    EXPECT_NEAR(hit->distance, 14.5f, 1e-3f);
}

// ---- the pointer ------------------------------------------------------------------

// Scripted pointer: goes down at one frame, at one pixel.
class ScriptedPointer : public InputSource {
public:
    uint64_t downAt = 0;
    Vec2 at{0, 0};
    void poll(uint64_t frame, Pointer& p) override {
        p.position = at;
        if (frame == downAt) {
            p.wentDown = true;
            p.held = true;
        } else if (frame == downAt + 1) {
            p.wentUp = true;
            p.held = false;
        }
    }
};

// Records which hook of the frame it heard in, to show the frame order.
class FrameOrderProbe : public Component {
public:
    static void bind(ClassBinder<FrameOrderProbe>&) {}
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    void update() override { log().push_back("update:" + std::to_string(runtime().time().frameCount)); }
    void triggerEntered(Collider& other) override {
        log().push_back("trigger:" + std::to_string(runtime().time().frameCount));
    }
    void pointerPressed() override { log().push_back("press:" + std::to_string(runtime().time().frameCount)); }
};
FLETCHER_COMPONENT(FrameOrderProbe)

class PhysicsPointer : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        t->setScreenSize(800, 600);
        t->setInput(&input);
        SceneObject& cam = object("camera", {0, 1, -10});
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        FrameOrderProbe::log().clear();
    }
    void TearDown() override { t->setInput(nullptr); }
    ScriptedPointer input;
};

TEST_F(PhysicsPointer, RayFromTheMainCameraThroughAPixel) {
    auto fromScreen = [&](const Vec2& pixel) -> std::optional<RaycastHit> {
        Ray ray;
        if (!press::rayUnder(t.rt(), pixel, ray)) return std::nullopt;
        return physics->raycast(ray);
    };
    SceneObject& a = object("a", {0, 1, 0});
    box(a, {1, 1, 1});
    SceneObject& b = object("b", {3, 1, 0});
    box(b, {1, 1, 1});
    steps(1);
    struct Case {
        Vec2 pixel;
        SceneObject* expected;
    } cases[] = {{{400, 300}, &a}, {{400, 10}, nullptr}, {{0, 300}, nullptr}};
    for (const Case& c : cases) {
        const auto hit = fromScreen(c.pixel);
        EXPECT_EQ(hit ? hit->object : nullptr, c.expected) << c.pixel.x << "," << c.pixel.y;
    }
    // The pixel where the camera draws b's centre leads back to b, at b's front face.
    Camera* cam = Camera::main(t.rt());
    ASSERT_NE(cam, nullptr);
    const Vec3 onScreen = cam->worldToScreenPoint(b.position(), 800, 600);
    const auto hit = fromScreen(Vec2(onScreen));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &b);
    EXPECT_NEAR(hit->point.z, -0.5f, 1e-3f);
    // No main camera: no ray.
    t->find("camera")->setTag("Untagged");
    EXPECT_FALSE(fromScreen({400, 300}));
}

TEST_F(PhysicsPointer, PressedGoesToTheNearestObjectInTheFrameThePointerGoesDown) {
    // The front button's collider is on a child of a body: the notice goes to the body's object.
    SceneObject& front = object("front", {0, 1, 0});
    body(front, 1, false).isKinematic = true;
    box(object("frontFace", {0, 1, 0}, &front), {1, 1, 0.1f});
    probe(front);
    front.addComponent<FrameOrderProbe>();
    SceneObject& back = object("back", {0, 1, 2});
    box(back, {3, 3, 0.1f});
    probe(back);
    t.frames(3, 0.02);
    EXPECT_TRUE(heard().empty());
    FrameOrderProbe::log().clear();

    input.at = {400, 300};
    input.downAt = t->time().frameCount + 2;  // the second frame from now
    t.frames(1, 0.02);
    EXPECT_TRUE(heard().empty());  // not yet
    t.frames(1, 0.02);
    ASSERT_EQ(heard(), std::vector<std::string>{"press:front"});
    // Heard in the frame the pointer went down, after that frame's hooks.
    const std::string frame = std::to_string(input.downAt);
    const auto& log = FrameOrderProbe::log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "update:" + frame);
    EXPECT_EQ(log.back(), "press:" + frame);
    t.frames(5, 0.02);  // held, then released: no more notices
    EXPECT_EQ(heard().size(), 1u);

    // Front gone: the back panel takes the next press; nothing pressed over empty sky.
    front.setActive(false);
    input.downAt = t->time().frameCount + 1;
    t.frames(1, 0.02);
    input.at = {400, 599};
    input.downAt = t->time().frameCount + 1;
    t.frames(1, 0.02);
    EXPECT_EQ(heard(), (std::vector<std::string>{"press:front", "press:back"}));
}

TEST_F(PhysicsPointer, EnterEventsComeAfterTheStepAndBeforeTheFramesHooks) {
    SceneObject& gate = object("gate", {0, 0, 0});
    box(gate, {2, 0.1f, 2}, true);
    gate.addComponent<FrameOrderProbe>();
    SceneObject& ball = object("ball", {0, 0.3f, 0});
    sphere(ball, 0.1f);
    body(ball, 1, false).setVelocity({0, -10, 0});
    // One frame of exactly one fixed step, then the hook: the ball is in the gate by then.
    t.frames(1, 0.02);
    const std::string frame = std::to_string(t->time().frameCount);
    const auto& log = FrameOrderProbe::log();
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], "trigger:" + frame);
    EXPECT_EQ(log.back(), "update:" + frame);
    EXPECT_EQ(log.size(), 2u);
}

// ---- bad input at load ---------------------------------------------------------------

TEST_F(PhysicsTest, BadTemplateFieldsAreLoadErrorsNamingFileAndField) {
    struct Case {
        const char* what;
        const char* components;  // of the part "arm" under the template's "root"
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"zero mass", R"([{"class": "RigidBody", "mass": 0}, {"class": "Collider"}])", {"\"mass\"", "/arm"}},
        {"negative mass", R"([{"class": "RigidBody", "mass": -2}])", {"\"mass\""}},
        {"negative drag", R"([{"class": "RigidBody", "drag": -1}])", {"\"drag\""}},
        {"zero box", R"([{"class": "Collider", "shape": "box", "size": [1, 0, 1]}])", {"\"size\"", "/arm"}},
        {"zero sphere", R"([{"class": "Collider", "shape": "sphere", "radius": 0}])", {"\"radius\""}},
        {"flat capsule", R"([{"class": "Collider", "shape": "capsule", "height": 0}])", {"\"height\""}},
        {"unknown shape", R"([{"class": "Collider", "shape": "cone"}])", {"\"shape\"", "cone"}},
        {"mesh index out", R"([{"class": "Collider", "shape": "mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]],
            "indices": [0, 1, 3]}])", {"\"indices\""}},
        {"joint to a missing part", R"([{"class": "RigidBody"}, {"class": "Collider"},
            {"class": "Joint", "connectedBody": "root/leg"}])", {"\"connectedBody\"", "root/leg"}},
        {"joint without a body", R"([{"class": "Collider"}, {"class": "Joint", "connectedBody": "root"}])",
         {"\"connectedBody\"", "no RigidBody"}},
        {"unknown joint type", R"([{"class": "RigidBody"}, {"class": "Joint", "type": "ball"}])",
         {"\"type\"", "ball"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file of its own per case: templates are read once.
        const std::string name = "BrokenDoll" + std::to_string(n++);
        t.writeTemplate(name, std::string(R"({"name": "BrokenDoll", "children": [{"name": "root",
            "components": [{"class": "RigidBody"}, {"class": "Collider"}],
            "children": [{"name": "arm", "components": )") + c.components + "}]}]}");
        t.writeScene("Broken", R"({"objects": [{"template": ")" + name + R"("}]})");
        try {
            t->loadSceneNow("Broken");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LoadError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(name + ".json"), std::string::npos) << c.what << ": " << msg;
            for (const auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg;
        }
        // Spawned at run time: refused whole, nothing of it enters the world.
        EXPECT_EQ(t->instantiate(name), nullptr) << c.what;
    }
    // The world is untouched by the refused templates.
    steps(1);
    EXPECT_EQ(physics->stats().bodies, 0);
    EXPECT_EQ(physics->stats().colliders, 0);
}

}  // namespace
}  // namespace fl::test
