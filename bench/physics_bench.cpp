// Physics: a play-like world stepped through the engine's physics layer, and
// the same world built directly on Bullet, so the layer's own cost shows.
//
// The world: 30 static colliders (ground, walls, targets, posts), 15 bone
// triggers moved by code every step (an animated character), the 12-part
// jointed ragdoll falling and tumbling, and 2 arrows in flight. Every 100
// steps the ragdoll is put back up and dropped again, and every 25 steps the
// arrows are shot again, so both worlds keep the same moving load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameTime.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TestRuntime.h"

namespace fl::bench {
namespace {

// The twelve-bone test ragdoll, kept with the tests (the game does not ship it).
std::string ragdollTemplateText() {
    // The fixture is found beside the content directory, so FLETCHER_CONTENT_DIR must not end in a
    // slash: parent_path() would then strip only the slash. An unopened file yields an empty
    // string.
    std::ifstream in(std::filesystem::path(FLETCHER_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "templates" /
                     "TestRagdoll12.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kRagdollPeriod = 100;
constexpr int kArrowPeriod = 25;
constexpr float kArrowSpeed = 60;

// ---- the layout both worlds share ---------------------------------------------------

struct StaticPiece {
    const char* shape;  // "box", "sphere", "capsule"
    Vec3 at;
    Vec3 size;  // box extents; x: radius and y: height otherwise
};

// Both worlds build their scenery from this one list, so a change here keeps them alike. The total
// is 1 + 1 + 10 + 9 + 9, which the benchmark label also quotes.
std::vector<StaticPiece> staticPieces() {
    std::vector<StaticPiece> out;
    // Centre at -0.5 with height 1 puts the top face at y = 0, where the posts and spheres stand.
    out.push_back({"box", {0, -0.5f, 0}, {60, 1, 60}});    // ground
    // An arrow covers 60 * 0.02 = 1.2 units a step, four times this thickness, so a test at step
    // ends alone could miss the wall. From z = -10 an unhindered arrow gets here in about 21
    // steps, before the next shot at 25.
    out.push_back({"box", {0, 2, 15}, {8, 4, 0.3f}});      // the wall the arrows meet
    for (int i = 0; i < 10; ++i) {                           // targets on a ring
        // Ten steps of 0.6 rad end at 5.4, short of a full turn (6.28), so the last target does
        // not land on the first.
        const float a = 0.6f * i;
        out.push_back({"box", {12 * std::cos(a), 1, 12 * std::sin(a) - 4}, {1, 1, 0.2f}});
    }
    for (int i = 0; i < 9; ++i) {                            // posts
        const float a = 0.7f * i + 0.3f;
        out.push_back({"capsule", {18 * std::cos(a), 1.5f, 18 * std::sin(a)}, {0.2f, 3, 0}});
    }
    for (int i = 0; i < 9; ++i)                              // jars and rocks
        out.push_back({"sphere", {-8 + 2.0f * i, 0.3f, 9}, {0.3f, 0, 0}});
    return out;  // 30
}

constexpr int kBones = 15;
const Vec3 kCharacterAt{4, 0, 3};
// Depends on nothing but the bone and the step number, so both worlds put a bone in the same place
// without sharing state. Bone 0 at step 0 has phase 0 and sits at (4, 0.2, 3.2); each further bone
// is 0.11 higher and 0.4 rad ahead in its swing.
Vec3 bonePosition(int i, int step) {
    const float phase = 0.1f * step + 0.4f * i;
    return kCharacterAt + Vec3(0.3f * std::sin(phase), 0.2f + 0.11f * i, 0.2f * std::cos(phase));
}
Quat boneRotation(int i, int step) { return glm::angleAxis(0.05f * step + 0.3f * i, Vec3(0, 1, 0)); }
// Full extents; Bullet's box takes half of them.
const Vec3 kBoneSize{0.1f, 0.25f, 0.3f};

Vec3 arrowStart(int i) { return {i ? 1.0f : -1.0f, 1.5f, -10}; }
Vec3 arrowVelocity() { return {0, 1, kArrowSpeed}; }

const Vec3 kRagdollAt{0, 0.5f, 0};
// The axis is normalised because angleAxis expects unit length. The lean keeps the doll from
// dropping straight down upright.
const Quat kRagdollTilt = glm::angleAxis(0.3f, glm::normalize(Vec3(1, 0, 0.5f)));

// Drag as the layer turns it into Bullet damping (a fraction per second).
float damping(float drag) {
    if (drag <= 0) return 0;
    // The layer divides velocity by (1 + drag * step) each step, while Bullet multiplies it by (1
    // - damping) ^ step. Raising the per-step factor to 1 / step makes the two agree: drag 0.05 at
    // 0.02 s gives 1 - (1 / 1.001) ^ 50, about 0.0488.
    const double keep = std::pow(1.0 / (1.0 + drag * GameTime::kFixedStep), 1.0 / GameTime::kFixedStep);
    return static_cast<float>(1.0 - keep);
}

// ---- the world through the engine ----------------------------------------------------------

class EngineWorld {
public:
    EngineWorld() {
        auto p = std::make_unique<PhysicsSystem>();
        // The runtime takes ownership on the next line; this plain pointer is kept for reading the
        // statistics.
        physics_ = p.get();
        t_->addSubsystem(std::move(p));
        t_.loadScene(R"({"objects": []})");
        for (const StaticPiece& s : staticPieces()) {
            SceneObject& o = t_->createObject("scenery");
            o.setPosition(s.at);
            // Scenery gets a collider and no RigidBody, the counterpart of the static collision
            // objects in RawWorld.
            auto& c = o.addComponent<Collider>();
            c.shape = fl::enumFromName<ColliderShape>(s.shape).value();
            c.size = s.size;
            c.radius = s.size.x;
            c.height = s.size.y;
        }
        SceneObject& character = t_->createObject("character");
        for (int i = 0; i < kBones; ++i) {
            SceneObject& b = t_->createObject("bone" + std::to_string(i), &character);
            auto& c = b.addComponent<Collider>();
            c.size = kBoneSize;
            // A trigger without a body, moved by setting its pose; RawWorld files the same thing
            // under gTriggerStatic.
            c.isTrigger = true;
            bones_.push_back(&b);
        }
        // The template has to be written before instantiate() can find it by name.
        t_.writeTemplate("TestRagdoll12", ragdollTemplateText());
        doll_ = t_->instantiate("TestRagdoll12", kRagdollAt, kRagdollTilt);
        collect(*doll_);
        for (int i = 0; i < 2; ++i) {
            SceneObject& a = t_->createObject("arrow" + std::to_string(i));
            auto& c = a.addComponent<Collider>();
            c.shape = ColliderShape::Capsule;
            c.radius = 0.02f;
            c.height = 0.8f;
            // Lays the capsule along z, the direction of flight, as btCapsuleShapeZ does in
            // RawWorld. The body keeps its default mass, drag and friction, so RawWorld's arrow
            // constants must match those defaults for a fair comparison.
            c.direction = 2;
            arrows_.push_back(&a.addComponent<RigidBody>());
        }
        step_ = 0;
        // Taken before the first step, in the order of parts_, because resetRagdoll() pairs the
        // two lists by index.
        for (SceneObject* p : parts_) start_.push_back({p->position(), p->rotation()});
        shoot();
        moveBones();
    }

    // Resets and shots come before the bones move and the frame runs, so the new poses take part
    // in this very step. RawWorld::step() keeps the same order and counter; change both together.
    void step() {
        ++step_;
        if (step_ % kRagdollPeriod == 0) resetRagdoll();
        if (step_ % kArrowPeriod == 0) shoot();
        moveBones();
        t_->frame(GameTime::kFixedStep);
    }
    const PhysicsStats& stats() const { return physics_->stats(); }

private:
    // Walks depth first and looks below objects that have no body themselves, so a bare root does
    // not hide its parts.
    void collect(SceneObject& o) {
        if (o.getComponent<RigidBody>()) parts_.push_back(&o);
        for (SceneObject* c : o.children()) collect(*c);
    }
    void moveBones() {
        for (int i = 0; i < kBones; ++i) {
            bones_[i]->setPosition(bonePosition(i, step_));
            bones_[i]->setRotation(boneRotation(i, step_));
        }
    }
    void shoot() {
        for (int i = 0; i < 2; ++i) {
            arrows_[i]->object().setPosition(arrowStart(i));
            arrows_[i]->object().setRotation(Quat(1, 0, 0, 0));
            arrows_[i]->setVelocity(arrowVelocity());
            // An arrow that struck something may be spinning, and the spin would otherwise carry
            // into the next flight.
            arrows_[i]->setAngularVelocity({0, 0, 0});
        }
    }
    // Restores poses and clears both velocities; with the pose alone the doll would start its next
    // fall with the speed of the last one.
    void resetRagdoll() {
        for (size_t i = 0; i < parts_.size(); ++i) {
            parts_[i]->setPosition(start_[i].first);
            parts_[i]->setRotation(start_[i].second);
            auto* b = parts_[i]->getComponent<RigidBody>();
            b->setVelocity({0, 0, 0});
            b->setAngularVelocity({0, 0, 0});
        }
    }

    // Owns the scene, and with it the objects and bodies that the pointers below refer to.
    test::TestRuntime t_;
    PhysicsSystem* physics_ = nullptr;
    std::vector<SceneObject*> bones_, parts_;
    std::vector<std::pair<Vec3, Quat>> start_;
    std::vector<RigidBody*> arrows_;
    SceneObject* doll_ = nullptr;
    int step_ = 0;
};

// ---- the same world on Bullet alone ---------------------------------------------------------

// Groups as the engine files them: static solids, dynamic and kinematic
// bodies, static triggers, triggers riding bodies.
enum : int { gStatic = 1, gDynamic = 2, gKinematic = 4, gTriggerStatic = 8, gTriggerBody = 16, gAll = 31 };

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Bullet takes w last, whereas glm's Quat constructor takes it first.
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

class RawWorld {
public:
    RawWorld() {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        // Limits the bounds update in each step to active objects instead of walking through all
        // of them.
        world_->setForceUpdateAllAabbs(false);
        world_->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        for (const StaticPiece& s : staticPieces()) {
            btCollisionShape* shape = makeShape(s.shape, s.size);
            auto* o = own(new btCollisionObject);
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(s.at)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Two objects are paired only if each one's mask accepts the other's group. Scenery is
            // thus tested against dynamic bodies but not against other scenery or the bone
            // triggers.
            world_->addCollisionObject(o, gStatic, gDynamic | gTriggerBody);
        }
        auto* boneShape = own(new btBoxShape(bt(kBoneSize * 0.5f)));
        // Half the bone's thinnest side is 0.05, so the margin is 0.2 * 0.05 = 0.01. That is the
        // tenth of the full side which makeShape() uses for other boxes.
        boneShape->setMargin(std::min(0.04f, 0.2f * 0.05f));
        for (int i = 0; i < kBones; ++i) {
            auto* o = own(new btCollisionObject);
            o->setCollisionShape(boneShape);
            // Without contact response the overlap is still detected, but nothing is pushed by the
            // bone.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setWorldTransform(btTransform(bt(boneRotation(i, 0)), bt(bonePosition(i, 0))));
            world_->addCollisionObject(o, gTriggerStatic, gDynamic | gKinematic | gTriggerBody);
            bones_.push_back(o);
        }
        buildRagdoll();
        // Bullet's capsule height leaves out the round caps, so 0.8 overall becomes 0.8 - 2 * 0.02
        // = 0.76.
        auto* arrowShape = own(new btCapsuleShapeZ(0.02f, 0.8f - 0.04f));
        for (int i = 0; i < 2; ++i) {
            btVector3 inertia;
            // The inertia has to be worked out and passed in; Bullet treats zero inertia as a body
            // that cannot be turned.
            arrowShape->calculateLocalInertia(1, inertia);
            auto* b = own(new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, arrowShape, inertia)));
            b->setFriction(0.6f);
            b->setDamping(0, damping(0.05f));
            // Movement beyond 0.02 in a step switches on the swept test, which an arrow at 1.2 a
            // step easily passes. The swept sphere is 0.9 of the radius, as for the ragdoll parts.
            b->setCcdMotionThreshold(0.02f);
            b->setCcdSweptSphereRadius(0.018f);
            world_->addRigidBody(b, gDynamic, gAll);
            arrows_.push_back(b);
        }
        shoot();
    }
    // Members are destroyed in reverse order, so the constraints and owned bodies go before
    // world_. Taking them out of the world first leaves it no pointers to freed objects.
    ~RawWorld() {
        for (auto& c : constraints_) world_->removeConstraint(c.get());
        // Goes from the back because each removal shortens the array being indexed.
        for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
            world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    }

    void step() {
        ++step_;
        if (step_ % kRagdollPeriod == 0) resetRagdoll();
        if (step_ % kArrowPeriod == 0) shoot();
        for (int i = 0; i < kBones; ++i) {
            bones_[i]->setWorldTransform(btTransform(bt(boneRotation(i, step_)), bt(bonePosition(i, step_))));
            // The broadphase finds pairs by bounds, which have to follow the move. Refreshing this
            // one object avoids an update of the whole world.
            world_->updateSingleAabb(bones_[i]);
        }
        // With zero substeps allowed, Bullet advances once by exactly the time given, with no
        // accumulator or interpolation.
        world_->stepSimulation(GameTime::kFixedStep, 0, GameTime::kFixedStep);
        // What a game reads back: body poses, and the pairs that touch now.
        touching_ = 0;
        // A manifold can outlast or precede real contact while two bounds overlap, so those
        // without contact points are not counted.
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i)
            touching_ += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0;
        for (btRigidBody* b : parts_) poses_ += b->getWorldTransform().getOrigin().y();
        for (btRigidBody* b : arrows_) poses_ += b->getWorldTransform().getOrigin().z();
    }
    int touching() const { return touching_; }

private:
    template <class T>
    T* own(T* p) {
        // The list holds void pointers of mixed types, so each entry carries a deleter that casts
        // back to the type it was created as. Pass the concrete type, as the right destructor
        // depends on it.
        owned_.emplace_back(p, [](void* q) { delete static_cast<T*>(q); });
        return p;
    }
    btCollisionShape* makeShape(const std::string& shape, const Vec3& size) {
        if (shape == "box") {
            auto* b = own(new btBoxShape(bt(size * 0.5f)));
            // The margin is a tenth of the thinnest side, capped at 0.04: 0.03 for the 0.3 wall,
            // 0.04 for the ground, whose tenth would be 0.1.
            b->setMargin(std::min(0.04f, 0.1f * std::min({size.x, size.y, size.z})));
            return b;
        }
        if (shape == "sphere") return own(new btSphereShape(size.x));
        // Takes off both caps as for the arrows: a post 3 high with radius 0.2 gets 2.6.
        return own(new btCapsuleShape(size.x, size.y - 2 * size.x));
    }
    // Radius of the largest sphere that fits inside the shape; a box of 0.2 x 0.4 x 0.3 gives 0.1.
    // It sets the continuous collision limits of a ragdoll part.
    static float inscribed(const nlohmann::json& c) {
        if (c["shape"] == "box") {
            const auto& s = c["size"];
            return 0.5f * std::min({s[0].get<float>(), s[1].get<float>(), s[2].get<float>()});
        }
        return c["radius"].get<float>();
    }

    // The ragdoll template read straight into bodies and constraints.
    void buildRagdoll() {
        // pendingJoints_ holds pointers into this document, so the joints have to be built before
        // the function returns.
        const nlohmann::json doc = nlohmann::json::parse(ragdollTemplateText());
        const btTransform root(bt(kRagdollTilt), bt(kRagdollAt));
        // Bodies come first and joints second, since a joint may name a part that appears later in
        // the tree. The root adds no body, and its name is left out of the paths.
        for (const auto& child : doc["children"]) addPart(child, root, "");
        for (auto& [joint, self] : pendingJoints_) addJoint(*joint, *self);
    }
    void addPart(const nlohmann::json& node, const btTransform& parent, const std::string& prefix) {
        const std::string path = prefix.empty() ? node["name"].get<std::string>() : prefix + "/" + node["name"].get<std::string>();
        btVector3 local(0, 0, 0);
        if (node.contains("position")) local = btVector3(node["position"][0], node["position"][1], node["position"][2]);
        // Only the offset comes from the node, turned by the parent's pose, so all parts share the
        // root's tilt.
        const btTransform pose = parent * btTransform(btQuaternion::getIdentity(), local);
        const nlohmann::json* body = nullptr;
        const nlohmann::json* collider = nullptr;
        for (const auto& c : node["components"]) {
            if (c["class"] == "RigidBody") body = &c;
            if (c["class"] == "Collider") collider = &c;
            // The body does not exist yet, so the joint is queued with a null owner that is filled
            // in further down.
            if (c["class"] == "Joint") pendingJoints_.push_back({&c, nullptr});
        }
        btCollisionShape* shape = nullptr;
        // Every node below the root must have both a Collider and a RigidBody, because both are
        // read unconditionally.
        const std::string kind = (*collider)["shape"];
        if (kind == "box") {
            const auto& s = (*collider)["size"];
            shape = makeShape("box", Vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>()));
        } else if (kind == "sphere") {
            shape = makeShape("sphere", Vec3((*collider)["radius"].get<float>(), 0, 0));
        } else {
            shape = makeShape("capsule", Vec3((*collider)["radius"].get<float>(), (*collider)["height"].get<float>(), 0));
        }
        if (collider->contains("center")) {
            const auto& c = (*collider)["center"];
            // The compound shifts the shape while the body's origin, which is its centre of mass,
            // stays at the node. A single child needs no bounding tree, hence false.
            auto* compound = own(new btCompoundShape(false));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(c[0], c[1], c[2])), shape);
            shape = compound;
        }
        const float mass = (*body)["mass"];
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        auto* b = own(new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia)));
        b->setWorldTransform(pose);
        b->setFriction(0.6f);
        b->setRestitution(0);
        b->setDamping(damping((*body)["drag"]), damping((*body)["angularDrag"]));
        const float r = inscribed(*collider);
        b->setCcdMotionThreshold(r);
        b->setCcdSweptSphereRadius(0.9f * r);
        world_->addRigidBody(b, gDynamic, gAll);
        parts_.push_back(b);
        start_.push_back(pose);
        byPath_[path] = b;
        // Earlier nodes filled in their own entries before descending, so the ones still null
        // belong to this node.
        for (auto& pj : pendingJoints_)
            if (!pj.second) pj.second = b;
        if (node.contains("children"))
            for (const auto& child : node["children"]) addPart(child, pose, path);
    }
    void addJoint(const nlohmann::json& j, btRigidBody& a) {
        // Looked up by slash-separated path from below the root; at() throws if no such part was
        // built.
        btRigidBody& b = *byPath_.at(j["connectedBody"].get<std::string>());
        auto v = [&](const char* key, Vec3 fallback) {
            return j.contains(key) ? Vec3(j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>()) : fallback;
        };
        Vec3 x = glm::normalize(v("axis", {1, 0, 0}));
        Vec3 y = v("swingAxis", {0, 1, 0});
        // Removes the part of the swing axis that lies along the main axis, so (1, 1, 0) against
        // (1, 0, 0) becomes (0, 1, 0). The two must not be parallel, or a zero vector would be
        // normalised.
        y = glm::normalize(y - x * glm::dot(y, x));
        Vec3 z = glm::cross(x, y);
        const bool hinge = j.value("type", "coneTwist") == "hinge";
        if (hinge) {
            // Bullet's hinge turns about the frame's z and its cone-twist joint twists about x, so
            // the main axis moves to z here. The axes are rotated in a cycle, which keeps the
            // frame right-handed.
            const Vec3 hz = x, hx = y;
            x = hx;
            z = hz;
            y = glm::cross(z, x);
        }
        // The matrix is filled row by row, so the axes end up as its columns. The pivot is the
        // part's own origin.
        const btTransform frameA(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), btVector3(0, 0, 0));
        // Expresses the same joint frame relative to the other body in their starting poses, so
        // the joint begins satisfied and does not pull the parts.
        const btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameA;
        const float rad = SIMD_PI / 180;
        std::unique_ptr<btTypedConstraint> c;
        if (hinge) {
            auto h = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
            h->setLimit(j.value("lowLimit", -45.0f) * rad, j.value("highLimit", 45.0f) * rad, 0.9f, 0.3f, 1.0f);
            c = std::move(h);
        } else {
            auto ct = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
            // Bullet's first span limits swing about the frame's z and the second about y, so
            // swingLimit1, which belongs to the swing axis, goes second. The template's limits are
            // in degrees.
            ct->setLimit(j.value("swingLimit2", 45.0f) * rad, j.value("swingLimit1", 45.0f) * rad,
                         j.value("twistLimit", 20.0f) * rad, 0.9f, 0.3f, 1.0f);
            c = std::move(ct);
        }
        // True turns off collision between the two joined bodies, which would otherwise push each
        // other apart where they overlap at the joint. The world keeps only a pointer;
        // constraints_ owns the object.
        world_->addConstraint(c.get(), true);
        constraints_.push_back(std::move(c));
    }
    void shoot() {
        for (int i = 0; i < 2; ++i) {
            arrows_[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(arrowStart(i))));
            // Bullet holds a second, interpolated pose, which is set too so that it does not stay
            // at the arrow's last resting place.
            arrows_[i]->setInterpolationWorldTransform(arrows_[i]->getWorldTransform());
            arrows_[i]->setLinearVelocity(bt(arrowVelocity()));
            arrows_[i]->setAngularVelocity(btVector3(0, 0, 0));
            // A body that came to rest may be asleep, and it would not move on its new velocity
            // until woken.
            arrows_[i]->activate(true);
        }
    }
    void resetRagdoll() {
        for (size_t i = 0; i < parts_.size(); ++i) {
            parts_[i]->setWorldTransform(start_[i]);
            parts_[i]->setInterpolationWorldTransform(start_[i]);
            parts_[i]->setLinearVelocity(btVector3(0, 0, 0));
            parts_[i]->setAngularVelocity(btVector3(0, 0, 0));
            parts_[i]->activate(true);
        }
    }

    // The world refers to these four helpers by pointer, so they are declared before it and
    // outlive it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    std::vector<std::pair<const nlohmann::json*, btRigidBody*>> pendingJoints_;
    std::unordered_map<std::string, btRigidBody*> byPath_;
    std::vector<btCollisionObject*> bones_;
    std::vector<btRigidBody*> parts_, arrows_;
    std::vector<btTransform> start_;
    int step_ = 0;
    int touching_ = 0;
    double poses_ = 0;
};

// ---- the cases -----------------------------------------------------------------------------

void BM_PhysicsPlayWorldStep(benchmark::State& state) {
    EngineWorld w;
    // Two full ragdoll periods: step 200 has just dropped the doll again, so timing starts at the
    // same point of the cycle as in the raw case.
    for (int i = 0; i < 200; ++i) w.step();  // past the first fall
    for (auto _ : state) w.step();
    const PhysicsStats& s = w.stats();
    state.counters["bodies"] = s.bodies;
    state.counters["colliders"] = s.colliders;
    state.counters["joints"] = s.joints;
    state.SetLabel("one 0.02 s step through the engine (30 static, 15 moving bone triggers, 12-part ragdoll, "
                   "2 arrows); aim <= 100 us");
}
BENCHMARK(BM_PhysicsPlayWorldStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsPlayWorldStepRawBullet(benchmark::State& state) {
    RawWorld w;
    for (int i = 0; i < 200; ++i) w.step();
    for (auto _ : state) w.step();
    // The count from the last step alone, not a total or an average.
    state.counters["touching"] = w.touching();
    state.SetLabel("the same world built directly on Bullet: the baseline for the engine's step");
}
BENCHMARK(BM_PhysicsPlayWorldStepRawBullet)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in one run, so machine noise falls on both alike.
void BM_PhysicsPlayWorldEngineOverRaw(benchmark::State& state) {
    EngineWorld ours;
    RawWorld raw;
    for (int i = 0; i < 200; ++i) {
        ours.step();
        raw.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, rawTime{};
    int64_t steps = 0;
    for (auto _ : state) {
        // Each iteration spans a whole ragdoll period with its four shots, so falling and resting
        // phases weigh the same however many iterations run.
        for (int i = 0; i < kRagdollPeriod; ++i) {
            const auto t0 = Clock::now();
            ours.step();
            // This one reading ends the engine's interval and starts Bullet's, so each step is
            // timed by itself within the iteration.
            const auto t1 = Clock::now();
            raw.step();
            const auto t2 = Clock::now();
            oursTime += t1 - t0;
            rawTime += t2 - t1;
        }
        steps += kRagdollPeriod;
    }
    const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / steps;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / steps;
    state.counters["engine_us"] = oursUs;
    state.counters["raw_us"] = rawUs;
    // 54 us against 50 us gives 1.08, meaning the layer adds 8 percent; the aim of 1.1 allows 10.
    state.counters["ratio"] = oursUs / rawUs;
    char label[200];
    constexpr double kAim = 1.1;
    // The verdict uses the unrounded ratio, so 1.104 prints as 1.10 and still reads "missed".
    std::snprintf(label, sizeof label, "engine %.1f us, raw Bullet %.1f us a step: ratio %.2f; aim <= %.1f: %s", oursUs,
                  rawUs, oursUs / rawUs, kAim, oursUs / rawUs <= kAim ? "met" : "missed");
    state.SetLabel(label);
}
// Long enough that the ratio settles to a hundredth on a shared machine.
BENCHMARK(BM_PhysicsPlayWorldEngineOverRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace fl::bench
