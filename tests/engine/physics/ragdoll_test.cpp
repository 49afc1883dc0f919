// The 12-part jointed ragdoll: it falls, comes to rest on the ground in one
// piece and stays there; and a busy world steps the same way every run.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Runtime.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

// A twelve-bone ragdoll kept with the tests (the game does not ship it),
// given to the test's runtime as one of its own templates.
void addRagdollTemplate(TestRuntime& t) {
    const auto file =
        std::filesystem::path(FLETCHER_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "templates" / "TestRagdoll12.json";
    std::ifstream in(file);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(json.empty()) << file;
    t.writeTemplate("TestRagdoll12", json);
}

void collectBodies(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.getComponent<RigidBody>()) out.push_back(&o);
    for (SceneObject* c : o.children()) collectBodies(*c, out);
}

struct RagdollCase {
    const char* name;
    Vec3 at;
    Vec3 tiltDegrees;  // start pose: upright, leaning, or tumbling
    Vec3 push;         // initial velocity of the pelvis
};

class PhysicsRagdoll : public PhysicsTest, public ::testing::WithParamInterface<RagdollCase> {};

TEST_P(PhysicsRagdoll, FallsAndSettlesInOnePiece) {
    const RagdollCase& c = GetParam();
    SceneObject& ground = object("ground", {0, -0.5f, 0});
    box(ground, {40, 1, 40});
    addRagdollTemplate(t);
    SceneObject* doll = t->instantiate("TestRagdoll12", c.at, eulerDegrees(c.tiltDegrees));
    ASSERT_NE(doll, nullptr);
    std::vector<SceneObject*> parts;
    collectBodies(*doll, parts);
    ASSERT_EQ(parts.size(), 12u);
    std::vector<Joint*> joints;
    for (SceneObject* p : parts)
        if (Joint* j = p->getComponent<Joint>()) joints.push_back(j);
    ASSERT_EQ(joints.size(), 11u);

    // Rest lengths between each part and the part it hangs from.
    std::vector<float> rest;
    for (Joint* j : joints) rest.push_back(glm::length(j->object().position() - j->connectedBody->object().position()));

    steps(1);
    EXPECT_EQ(physics->stats().bodies, 12);
    EXPECT_EQ(physics->stats().joints, 11);
    parts[0]->getComponent<RigidBody>()->setVelocity(c.push);

    // Distance between each jointed pair's origins: constant while a joint holds.
    auto stretch = [&] {
        float worst = 0;
        for (size_t k = 0; k < joints.size(); ++k) {
            const float d = glm::length(joints[k]->object().position() - joints[k]->connectedBody->object().position());
            worst = std::max(worst, std::abs(d - rest[k]));
        }
        return worst;
    };
    float highest = 0, worst = 0;
    for (int i = 0; i < 250; ++i) {  // 5 s
        steps(1);
        worst = std::max(worst, stretch());
        for (SceneObject* p : parts) highest = std::max(highest, p->position().y);
    }
    // The joints give a little on a hard landing and never fly apart.
    EXPECT_LT(worst, 0.15f);
    EXPECT_LT(highest, c.at.y + 1.7f);  // never flung upward
    // Fallen: the pelvis is near the ground, every part above it.
    EXPECT_LT(parts[0]->position().y, 0.5f);
    for (SceneObject* p : parts) EXPECT_GT(p->position().y, -0.02f) << p->path();

    // At rest: no twitch, no creep over another two seconds, joints closed up.
    std::vector<Vec3> before;
    for (SceneObject* p : parts) before.push_back(p->position());
    float fastest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        for (SceneObject* p : parts) fastest = std::max(fastest, glm::length(p->getComponent<RigidBody>()->velocity()));
    }
    EXPECT_LT(fastest, 0.05f);
    for (size_t k = 0; k < parts.size(); ++k)
        EXPECT_LT(glm::length(parts[k]->position() - before[k]), 0.005f) << parts[k]->path();
    EXPECT_LT(stretch(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    StartPoses, PhysicsRagdoll,
    ::testing::Values(RagdollCase{"Upright", {0, 0.02f, 0}, {0, 0, 0}, {0, 0, 0}},
                      RagdollCase{"Leaning", {0, 0.02f, 0}, {8, 0, 5}, {0, 0, 0}},
                      RagdollCase{"DroppedFromHeight", {0, 2.5f, 0}, {0, 40, 70}, {0, 0, 0}},
                      RagdollCase{"ShovedSideways", {0, 0.02f, 0}, {0, 0, 0}, {4, 0, 1.5f}},
                      RagdollCase{"HeadFirst", {0, 3, 0}, {180, 0, 10}, {0, -3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- determinism -------------------------------------------------------------------------

// A busy little world in a runtime of its own: a ragdoll, a crate stack, a
// kinematic pusher, a moving bone trigger and arrows shot into them.
// Returns every body's position and rotation after the run, as raw floats.
std::vector<float> runBusyWorld(int stepsToRun) {
    TestRuntime t;
    t->addSubsystem(std::make_unique<PhysicsSystem>());
    t.loadScene(R"({"objects": [
        {"name": "ground", "position": [0, -0.5, 0], "components": [{"class": "Collider", "size": [30, 1, 30]}]},
        {"name": "wall", "position": [0, 1, 6], "components": [{"class": "Collider", "size": [6, 2, 0.1]}]},
        {"name": "bone", "position": [2, 1, 0], "components": [{"class": "Collider", "size": [0.1, 0.5, 0.5], "isTrigger": true}]}
    ]})");
    addRagdollTemplate(t);
    t->instantiate("TestRagdoll12", {0, 1.5f, 0}, eulerDegrees({20, 30, 10}));
    for (int i = 0; i < 4; ++i) {
        SceneObject& crate = t->createObject("crate" + std::to_string(i));
        crate.setPosition({2.5f, 0.5f + 1.01f * i, 2 + 0.1f * i});
        crate.addComponent<Collider>();
        crate.addComponent<RigidBody>().mass = 2;
    }
    SceneObject& pusher = t->createObject("pusher");
    pusher.setPosition({-1, 0.5f, 2});
    pusher.addComponent<Collider>();
    pusher.addComponent<RigidBody>().isKinematic = true;
    SceneObject* bone = t->find("bone");
    std::vector<float> out;
    for (int s = 0; s < stepsToRun; ++s) {
        if (s % 30 == 0) {
            SceneObject& arrow = t->createObject("arrow");
            arrow.setPosition({-0.5f + 0.1f * (s / 30), 1.2f, -6});
            auto& c = arrow.addComponent<Collider>();
            c.shape = ColliderShape::Capsule;
            c.radius = 0.02f;
            c.height = 0.8f;
            c.direction = 2;
            arrow.addComponent<RigidBody>().addForce({0.3f, 1, 4000});
        }
        pusher.setPosition(pusher.position() + Vec3(0.05f, 0, 0));
        bone->setPosition({2 + std::sin(0.1f * s), 1, 0});
        t.frames(1, 0.02);
    }
    std::vector<SceneObject*> all;
    for (auto& o : t->scene()->roots()) collectBodies(*o, all);
    for (SceneObject* o : all) {
        const Vec3 p = o->position();
        const Quat q = o->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoRunsGiveBitIdenticalPoses) {
    const std::vector<float> first = runBusyWorld(300);
    const std::vector<float> second = runBusyWorld(300);
    ASSERT_EQ(first.size(), (12 + 4 + 1 + 10) * 7u);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The run really moved things (a frozen world would match trivially).
    const std::vector<float> shorter = runBusyWorld(299);
    EXPECT_NE(std::memcmp(first.data(), shorter.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace fl::test
