// The character's hit reactions, poses, apple release, ragdoll camera and
// speed keeper, on the real character and ragdoll content where it matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Clip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/camera/Camera.h"
#include "game/apple/AppleManager.h"
#include "game/apple/CharacterCont.h"
#include "game/apple/GameManager.h"
#include "game/apple/OnTriggerAnim.h"
#include "game/apple/RagdollCam.h"
#include "game/apple/RayCollide.h"
#include "game/menus/MenuManager.h"
#include "tests/support/TestNames.h"
#include "game/apple/FaceReaction.h"
#include "game/state/ShotState.h"
#include "tests/support/TestRuntime.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"

namespace game::chartest {

// Stands in for the level director: records the named messages it hears.
class HitDirectorProbe : public fl::Component {
public:
    // Static, so the list is shared by every probe and outlives a scene or a test. SetUp empties
    // it, and tests that load the scene several times empty it again before each pass.
    static inline std::vector<std::string> heard;
    // The engine calls these by name, so each string has to match the message as it is sent. A
    // message missing from this list would not be recorded.
    static void bind(fl::ClassBinder<HitDirectorProbe>& c) {
        c.op("LevelFailByTime", &HitDirectorProbe::LevelFailByTime);
        c.op("SecondSoundLevelFail", &HitDirectorProbe::SecondSoundLevelFail);
        c.op("LevelFail", &HitDirectorProbe::LevelFail);
    }
    void LevelFailByTime() { heard.push_back("LevelFailByTime"); }
    void SecondSoundLevelFail() { heard.push_back("SecondSoundLevelFail"); }
    void LevelFail() { heard.push_back("LevelFail"); }
};

// Counts whole-string matches only, so "LevelFail" does not also count "LevelFailByTime".
int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

const char* kBones = "Rig/orchard_ace_4:joint2";

// A play-like scene: the director probe, the sound point, a camera, ground,
// and (placed by tests) characters and level roots.
class CharacterTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh runtime. The flags are put to known values because the
    // character code reads them: classicMode picks whose apples are released, and levelFailed ends
    // the pose cycles.
    void SetUp() override {
        HitDirectorProbe::heard.clear();
        levelState(t.rt()).levelFailed = false;
        menuState(t.rt()).classicMode = false;
        t->addSubsystem(std::make_unique<fl::PhysicsSystem>());
        t->addSubsystem(std::make_unique<fl::anim::AnimationSystem>());
    }
    // The Pos2 test leaves this flag raised, so it is lowered again before the runtime goes away.
    void TearDown() override { levelState(t.rt()).levelFailed = false; }

    // Builds the common scene and pastes extraObjects in straight after the Ground entry, inside
    // the JSON array. The text must therefore be empty or begin with a comma. Saved values such as
    // "Level" are set before this call. One frame has already run when it returns, so components
    // have started and may have moved things.
    void load(const std::string& extraObjects = "") {
        t.loadScene(R"({"objects": [
            {"name": "GameManager", "tag": "GameManager", "components": [{"class": "HitDirectorProbe"}]},
            {"name": "Player", "tag": "main", "children": [
              {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.7, 0.3], "rotation": [3, 90, 0],
               "components": [{"class": "Camera"}]}]},
            {"name": "Ground", "scale": [200, 1, 200],
             "components": [{"class": "Collider", "shape": "box", "size": [1, 0.02, 1], "center": [0, -0.01, 0]}]}
            )" + extraObjects + "]}");
        t.frames(1);
    }

    // A shot arrow at a point, flying +x.
    fl::Collider& arrowAt(const fl::Vec3& p, const std::string& name = "arr(Clone)") {
        // The yaw of 90 degrees turns the arrow's own +z toward world +x, so it points the way it
        // flies.
        fl::SceneObject& a = t->createObject(name);
        a.setPosition(p);
        a.setEulerAngles({0, 90, 0});
        auto& body = a.addComponent<fl::RigidBody>();
        // Without gravity the flight stays level, which lets tests work out where the arrow is: at
        // 80 units a second, a 0.02 s frame carries it 1.6 units.
        body.useGravity = false;
        body.setVelocity({80, 0, 0});
        // The collider is what the caller gets back, since that is what triggerEntered takes. The
        // arrow object itself is reached through it or by name.
        auto& c = a.addComponent<fl::Collider>();
        c.shape = fl::ColliderShape::Capsule;
        c.radius = 0.03f;
        c.height = 0.9f;
        c.direction = 2;
        return c;
    }

    // Finds the first object of that name whose path begins with "/Char/". The slash after the
    // character's name keeps out other roots that merely start the same way, and a ragdoll's parts
    // are left out too because they sit under another root. Gives null if there is no match.
    fl::SceneObject* bone(const std::string& name, const std::string& character = "Char") {
        fl::SceneObject* found = nullptr;
        t->scene()->forEachObject([&](fl::SceneObject& o) {
            if (!found && o.name() == name && o.path().rfind("/" + character + "/", 0) == 0) found = &o;
        });
        return found;
    }

    // Calls the bone's trigger handler directly, so the hit lands at once with no physics step and
    // no need for the arrow to overlap the bone. A failed ASSERT here leaves only this helper; the
    // calling test carries on.
    void hit(const std::string& boneName, fl::Collider& arrow) {
        fl::SceneObject* b = bone(boneName);
        ASSERT_NE(b, nullptr) << boneName;
        auto* trigger = b->getComponent<OnTriggerAnim>();
        ASSERT_NE(trigger, nullptr) << boneName;
        trigger->triggerEntered(arrow);
    }

    // Leaves out objects already marked for destruction, so a character or arrow that was replaced
    // earlier in the same frame is not counted.
    std::vector<fl::SceneObject*> named(const std::string& name) {
        std::vector<fl::SceneObject*> out;
        t->scene()->forEachObject([&](fl::SceneObject& o) {
            if (o.name() == name && !o.destroyPending()) out.push_back(&o);
        });
        return out;
    }

    // GoogleTest makes a new fixture for each test, so the runtime and its store start fresh.
    // Several load() calls inside one test share them, and the clock runs on between loads.
    fl::test::TestRuntime t;
};

// Begins with a comma because load() appends it to an array that already has entries. The name
// "Char" is the one bone() looks under by default, and x = 15 is the position the distance checks
// measure from.
const char* kCharacter = R"(, {"name": "Char", "template": "Tchar", "position": [15, 0, 0]})";

// ------------------------------------------------------------------ hits

struct StuckCase {
    // The object name of the joint that is struck.
    const char* bone;
    // The tag of the ragdoll part that should end up holding the arrow.
    const char* part;
};

class StuckArrowTest : public CharacterTest, public ::testing::WithParamInterface<StuckCase> {};

// Strikes one bone, lets a frame pass so that pending destruction takes effect, then looks for the
// single arrow left and the part it hangs from.
TEST_P(StuckArrowTest, ArrowEndsInTheMatchingRagdollPart) {
    load(kCharacter);
    fl::SceneObject* b = bone(GetParam().bone);
    ASSERT_NE(b, nullptr);
    hit(GetParam().bone, arrowAt(b->position() + fl::Vec3(-0.3f, 0, 0)));
    t.frames(1);
    auto stuck = named("arrMe(Clone)");
    ASSERT_EQ(stuck.size(), 1u) << "the copy left in the bone goes with the character";
    ASSERT_NE(stuck[0]->parent(), nullptr);
    EXPECT_EQ(stuck[0]->parent()->tag(), GetParam().part);
    // Kinematic, so the arrow is carried along by the part it stuck in instead of falling as a
    // body of its own.
    EXPECT_TRUE(stuck[0]->getComponent<fl::RigidBody>()->isKinematic);
    EXPECT_EQ(named("TCharRag(Clone)").size(), 1u);
    EXPECT_EQ(named("Char").size(), 0u) << "the character is replaced";
}

// Test names are made from the part alone, so two rows may not share a part: GoogleTest rejects
// duplicate names. Note that the " 1" ending does not mark one side of the body: "joint49 1" is
// the right foot, while "joint7 1" is the left hand.
INSTANTIATE_TEST_SUITE_P(Bones, StuckArrowTest,
                         ::testing::Values(StuckCase{"orchard_ace_4:joint49 1", "ragRFoot"},
                                           StuckCase{"orchard_ace_4:joint49", "ragLFoot"},
                                           StuckCase{"orchard_ace_4:joint48 1", "ragRKnee"},
                                           StuckCase{"orchard_ace_4:joint47", "ragLHip"},
                                           StuckCase{"orchard_ace_4:joint7 1", "ragLHand"},
                                           StuckCase{"orchard_ace_4:joint9", "ragRElbow"},
                                           StuckCase{"orchard_ace_4:joint4", "ragHead"},
                                           StuckCase{"orchard_ace_4:joint3", "ragMiddle"}),
                         [](const auto& i) { return fl::test::caseName(i.param.part); });

// Both hits land before any frame runs, so the struck character is still there for the second one.
// The ragdoll must be made just once, while the messages and the stuck arrows come once for each
// bone.
TEST_F(CharacterTest, TwoBonesInOneStepMakeOneRagdollTwoMessagesAndTwoStuckArrows) {
    load(kCharacter);
    fl::Collider& arrow = arrowAt(bone("orchard_ace_4:joint2")->position() + fl::Vec3(-0.3f, 0, 0));
    hit("orchard_ace_4:joint2", arrow);
    hit("orchard_ace_4:joint57", arrow);  // the same arrow, the same step
    t.frames(1);
    EXPECT_EQ(named("TCharRag(Clone)").size(), 1u);
    EXPECT_EQ(count(HitDirectorProbe::heard, "LevelFailByTime"), 2);
    EXPECT_EQ(count(HitDirectorProbe::heard, "SecondSoundLevelFail"), 2);
    auto stuck = named("arrMe(Clone)");
    ASSERT_EQ(stuck.size(), 2u);
    std::vector<std::string> parts;
    // An arrow without a parent is recorded as an empty string, so it fails the comparison below
    // instead of crashing the test.
    for (auto* s : stuck) parts.push_back(s->parent() ? s->parent()->tag() : "");
    // The order in which the scene lists the arrows is not part of the rule, so the tags are
    // sorted first; "ragMiddle" comes before "ragRHip".
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<std::string>{"ragMiddle", "ragRHip"}));
    EXPECT_EQ(named("arr(Clone)").size(), 0u);
}

// Unlike the tests that call hit(), this one lets the physics system find the contact, then
// follows the fall to its end.
TEST_F(CharacterTest, FlyingArrowTurnsTheCharacterIntoOneFallingRagdoll) {
    load(kCharacter);
    // Chest height, from the player's side.
    arrowAt({11, 1.25f, 0});
    // Three frames of 0.02 s at 80 units a second make 4.8 units. The arrow starts at x = 11, so
    // it crosses the character at x = 15 within them.
    t.frames(3, 0.02);
    ASSERT_EQ(named("TCharRag(Clone)").size(), 1u);
    EXPECT_EQ(named("Char").size(), 0u);
    EXPECT_EQ(count(HitDirectorProbe::heard, "LevelFailByTime"), 1);
    auto stuck = named("arrMe(Clone)");
    ASSERT_EQ(stuck.size(), 1u);
    ASSERT_NE(stuck[0]->parent(), nullptr);
    EXPECT_EQ(stuck[0]->parent()->tag(), "ragMiddle");
    // The stuck copy sits on the body, not where the step carried the arrow.
    EXPECT_LT(std::abs(stuck[0]->position().x - 15.0f), 0.6f);

    // He falls and comes to rest on the ground without flying apart.
    fl::SceneObject* head = t->findWithTag("ragHead");
    ASSERT_NE(head, nullptr);
    // Taken just after the hit, as the height the head must drop from.
    const float startY = head->position().y;
    // Six seconds of simulated time, enough to fall and settle.
    t.frames(300, 0.02);
    EXPECT_LT(head->position().y, startY - 0.8f);
    // Head, trunk, one foot and one hand stand for the whole body. Each must not have sunk through
    // the ground, must lie within 3 units of where he stood, and must be almost still. A joint
    // that came apart would throw one of them past these limits.
    for (const char* tag : {"ragHead", "ragMiddle", "ragLFoot", "ragRHand"}) {
        fl::SceneObject* p = t->findWithTag(tag);
        ASSERT_NE(p, nullptr);
        EXPECT_GT(p->position().y, -0.2f) << tag;
        EXPECT_LT(glm::length(p->position() - fl::Vec3(15, 0, 0)), 3.0f) << tag;
        EXPECT_LT(glm::length(p->getComponent<fl::RigidBody>()->velocity()), 0.5f) << tag;
    }
}

// Struck off his middle, he turns away from the struck side as he falls
// (by at least 15 degrees at the most), and still comes to rest whole on
// the ground.
TEST_F(CharacterTest, StruckOffCentreHeTurnsAwayFromTheArrowAsHeFalls) {
    // The furthest signed turn for each side, in radians. The index is side > 0, so slot 0 holds
    // the hit at z = -0.1 and slot 1 the hit at z = +0.1.
    float turned[2] = {0, 0};
    for (const int side : {-1, 1}) {
        HitDirectorProbe::heard.clear();
        // Loading again gives each side an unhurt character, so the second fall does not start
        // from the first one's ragdoll.
        load(kCharacter);
        arrowAt({11, 1.25f, 0.1f * static_cast<float>(side)});
        t.frames(3, 0.02);
        fl::SceneObject* middle = t->findWithTag("ragMiddle");
        ASSERT_NE(middle, nullptr);
        const auto heading = [&] {
            // The heading is the angle, seen from above, of the trunk's right-hand axis. Its y
            // part is ignored, so only turning about the vertical is measured.
            const fl::Vec3 f = middle->right();
            return std::atan2(f.x, f.z);
        };
        // Read after the three frames in which the arrow strikes, so turns are measured from the
        // ragdoll's own first heading.
        const float start = heading();
        // The furthest he turns, either way, in the second of the fall.
        for (int i = 0; i < 50; ++i) {
            t.frames(1, 0.02);
            // atan2 jumps by a full circle at its ends, so the difference is brought back to
            // within half a turn below. From 3.0 to -3.0 the raw difference is -6.0, which becomes
            // about +0.28: a small turn, not nearly a whole one.
            float d = heading() - start;
            while (d > 3.1415927f) d -= 6.2831853f;
            while (d < -3.1415927f) d += 6.2831853f;
            // Compares sizes but keeps the sign, because the last check needs the direction of the
            // turn.
            if (std::abs(d) > std::abs(turned[side > 0])) turned[side > 0] = d;
        }
        t.frames(300, 0.02);
        for (const char* tag : {"ragHead", "ragMiddle", "ragLFoot", "ragRHand"}) {
            fl::SceneObject* p = t->findWithTag(tag);
            ASSERT_NE(p, nullptr);
            EXPECT_GT(p->position().y, -0.2f) << tag;
            EXPECT_LT(glm::length(p->position() - fl::Vec3(15, 0, 0)), 3.0f) << tag;
            EXPECT_LT(glm::length(p->getComponent<fl::RigidBody>()->velocity()), 0.5f) << tag;
        }
    }
    EXPECT_GT(std::abs(turned[0]), 0.25f) << "a turn of at least 15 degrees";
    EXPECT_GT(std::abs(turned[1]), 0.25f);
    // The product is below zero only when the two turns have opposite signs.
    EXPECT_LT(turned[0] * turned[1], 0) << "the two sides turn him opposite ways: " << turned[0] << ", " << turned[1];
}

// Each name differs from "arr(Clone)", some by very little: one lacks the ending and one has " 1"
// after it. The name must therefore match as a whole, not by its beginning.
TEST_F(CharacterTest, OnlyShotArrowsStrikeHim) {
    for (const char* name : {"arrMe(Clone)", "arr", "headApple(Clone)", "arr(Clone) 1"}) {
        HitDirectorProbe::heard.clear();
        load(kCharacter);
        hit("orchard_ace_4:joint4", arrowAt({14.6f, 1.6f, 0}, name));
        t.frames(1);
        EXPECT_EQ(named("TCharRag(Clone)").size(), 0u) << name;
        // Also shows that load() replaces the scene, since the character from the previous pass
        // was never struck and would otherwise be counted too.
        EXPECT_EQ(named("Char").size(), 1u) << name;
        EXPECT_TRUE(HitDirectorProbe::heard.empty()) << name;
        EXPECT_EQ(named(name).size(), 1u) << name << " is left alone";
    }
}

// One row of the choice table: the character's tag and default clip go in, and the name of the
// ragdoll template that must be used comes out.
struct RagdollChoice {
    const char* tag;
    const char* defaultClip;
    const char* ragdoll;
};

class RagdollChoiceTest : public CharacterTest, public ::testing::WithParamInterface<RagdollChoice> {};

// The ragdoll is named "TCharRag(Clone)" whichever template it came from, so the name alone cannot
// show the choice. Each template is overwritten with one that has a child "made-" plus its own
// name, and the test looks for that child.
TEST_P(RagdollChoiceTest, TemplateFollowsTagAndDefaultClip) {
    // Marker ragdolls show which template was instantiated.
    for (const char* r : {"TCharRag", "TCharRagState", "TCharRagSet", "TCharRagB", "TCharRagBState"})
        t.writeTemplate(r, std::string(R"({"name": ")") + r + R"(", "children": [{"name": "made-)" + r + R"("}]})");
    // A minimal character: one joint with a trigger, and a clip player with no clips. The choice
    // needs only the default clip's name, so the clip itself need not exist.
    load(std::string(R"(, {"name": "Char", "tag": ")") + GetParam().tag + R"(", "position": [15, 0, 0],
        "components": [{"class": "ClipPlayer", "clips": [], "defaultClip": ")" + GetParam().defaultClip + R"("}],
        "children": [{"name": "orchard_ace_4:joint4", "position": [0, 1.6, 0], "components": [
          {"class": "Collider", "shape": "sphere", "radius": 0.13, "isTrigger": true},
          {"class": "OnTriggerAnim", "CharacterObj": "Char"}]}]})");
    hit("orchard_ace_4:joint4", arrowAt({14.6f, 1.6f, 0}));
    t.frames(1);
    EXPECT_NE(t->find(std::string("TCharRag(Clone)/made-") + GetParam().ragdoll), nullptr);
    EXPECT_EQ(named("TCharRag(Clone)").size(), 1u);
}

// For the TcharBlue tag only "IdleState" has a ragdoll of its own, and "Set" falls back to
// TCharRagB. For other tags both "Set" and "IdleState" have their own, and any other clip here
// gives the plain TCharRag.
INSTANTIATE_TEST_SUITE_P(Table, RagdollChoiceTest,
                         ::testing::Values(RagdollChoice{"TcharBlue", "IdleState", "TCharRagBState"},
                                           RagdollChoice{"TcharBlue", "Set", "TCharRagB"},
                                           RagdollChoice{"TcharBlue", "Idle", "TCharRagB"},
                                           RagdollChoice{"Untagged", "Set", "TCharRagSet"},
                                           RagdollChoice{"Untagged", "IdleState", "TCharRagState"},
                                           RagdollChoice{"Untagged", "Idle", "TCharRag"},
                                           RagdollChoice{"Player", "Tpos", "TCharRag"}),
                         [](const auto& i) {
                             // Tags and clips both repeat in the table, so only the two together
                             // make a unique test name.
                             return fl::test::caseName(std::string(i.param.tag) + " " + i.param.defaultClip);
                         });

// ------------------------------------------------------------------ apples

const char* kApples = R"(,
    {"name": "appleHold", "position": [0, 0, 5]},
    {"name": "Level3", "position": [10, 0, 0], "components": [
      {"class": "AppleManager", "apple": ["Level3/a0", "Level3/a1", "Level3/a2", "Level3/a3"], "legthI": 3}],
     "children": [
      {"name": "a0", "position": [0, 2, 0], "components": [{"class": "RigidBody", "isKinematic": true}]},
      {"name": "a1", "position": [0, 2, 1], "components": [{"class": "RigidBody", "isKinematic": true}]},
      {"name": "a2", "position": [0, 2, 2], "components": [{"class": "RigidBody", "isKinematic": true}]},
      {"name": "a3", "position": [0, 2, 3], "components": [{"class": "RigidBody", "isKinematic": true}]}]},
    {"name": "Level1", "components": [{"class": "AppleManager", "apple": ["Level1/b0"], "legthI": 1}],
     "children": [{"name": "b0", "position": [0, 2, 0], "components": [{"class": "RigidBody", "isKinematic": true}]}]}
)";

// The saved level decides which root lets go of its apples. The checks after the hit come before
// any frame, so the release has to happen inside the hit itself.
TEST_F(CharacterTest, HitReleasesTheSavedLevelsApplesExceptThoseShot) {
    t->store().setInt("Level", 3);
    load(std::string(kApples) + kCharacter);
    fl::SceneObject* shot = t->find("Level3/a1");
    // Copied before the hit, since the apple gets a new parent during it.
    const fl::Vec3 a2At = t->find("Level3/a2")->position();
    // Destroyed with a frame to follow, so the apple list holds an entry whose object is gone when
    // the release goes through it.
    t->destroy(shot);
    t.frames(1);
    hit("orchard_ace_4:joint4", arrowAt({14.6f, 1.6f, 0}));

    fl::SceneObject* hold = t->find("appleHold");
    for (const char* name : {"a0", "a2"}) {
        fl::SceneObject* a = hold->findChild(name);
        ASSERT_NE(a, nullptr) << name << " moved under appleHold";
        EXPECT_FALSE(a->getComponent<fl::RigidBody>()->isKinematic) << name;
    }
    // The holder stands at (0, 0, 5) and the level root at (10, 0, 0). If a2 kept its local
    // position (0, 2, 2) instead, it would jump from (10, 2, 2) to (0, 2, 7).
    EXPECT_NEAR(glm::length(hold->findChild("a2")->position() - a2At), 0, 1e-4) << "keeps its world position";
    // Beyond legthI, and other levels' apples, stay put.
    EXPECT_TRUE(t->find("Level3/a3")->getComponent<fl::RigidBody>()->isKinematic);
    // The last index released is legthI - 1: with a value of 3, a0 to a2 are covered and a3 is
    // not, though it is in the list.
    EXPECT_TRUE(t->find("Level1/b0")->getComponent<fl::RigidBody>()->isKinematic);
    // 0.6 s of free fall from a height of 2 covers well over the half unit asked for below.
    t.frames(30, 0.02);
    EXPECT_LT(hold->findChild("a0")->position().y, 1.5f) << "released apples fall";
}

// Classic mode wins over the saved level: the store says 3, yet Level1's apple is released and
// Level3's stays fixed.
TEST_F(CharacterTest, ClassicModeReleasesLevelOne) {
    menuState(t.rt()).classicMode = true;
    t->store().setInt("Level", 3);
    load(std::string(kApples) + kCharacter);
    hit("orchard_ace_4:joint4", arrowAt({14.6f, 1.6f, 0}));
    EXPECT_FALSE(t->find("appleHold/b0")->getComponent<fl::RigidBody>()->isKinematic);
    EXPECT_TRUE(t->find("Level3/a0")->getComponent<fl::RigidBody>()->isKinematic);
}

// Two edge cases at once: the scene has no appleHold, and legthI is 5 for a list of one apple, so
// the release must stop at the end of the list.
TEST_F(CharacterTest, ApplesStillFallWithoutAHolder) {
    t->store().setInt("Level", 1);
    load(R"(, {"name": "Level1", "components": [{"class": "AppleManager", "apple": ["Level1/b0"], "legthI": 5}],
     "children": [{"name": "b0", "position": [0, 2, 0], "components": [{"class": "RigidBody", "isKinematic": true}]}]})");
    // Sent straight to the level root, so no character or hit is involved.
    t->find("Level1")->sendMessage("DeActiveIsK");
    fl::SceneObject* b0 = t->find("Level1/b0");
    ASSERT_NE(b0, nullptr) << "keeps its parent";
    EXPECT_FALSE(b0->getComponent<fl::RigidBody>()->isKinematic);
}

// ------------------------------------------------------------------ poses

class PoseTest : public CharacterTest {
protected:
    // Loads a character from the template with a CharacterCont in the given pose, and two apples
    // that start hidden. The apples argument is JSON pasted in after posName, so it must begin
    // with a comma; without it the pose is given no apples.
    void place(const std::string& posName, const std::string& apples = "") {
        load(R"(, {"name": "AppleL", "position": [15, 1.7, -0.5], "active": false},
                  {"name": "AppleR", "position": [15, 1.7, 0.5], "active": false},
                  {"name": "Char", "template": "Tchar", "position": [15, 0, 0],
                   "components": [{"class": "CharacterCont", "posName": ")" + posName + "\"" + apples + "}]}");
    }
    // Runs on to an absolute time on the runtime's clock in 0.01 s frames, then names the clip
    // playing. It cannot go back: a time already past returns at once. Since the clock is not
    // reset by a load, callers add their offsets to a t0 read after place(), and ask in rising
    // order.
    std::string clipAt(double seconds) {
        while (t->time().time < seconds - 1e-6) t.frames(1, 0.01);
        // The tolerance in the loop above keeps a rounding error in the summed frame times from
        // costing one more frame.
        return t->find("Char")->getComponent<fl::anim::ClipPlayer>()->currentClip();
    }
};

TEST_F(PoseTest, StancesCrossFadeToTheirClip) {
    // Pose names and clip names are separate sets, and case counts: pose "Idle" plays the clip
    // "IdleState", pose "Pos2" opens with the clip "Idle", and "idle" is no pose at all.
    const std::pair<const char*, const char*> cases[] = {
        {"set", "Set"}, {"Idle", "IdleState"}, {"Tpose", "Tpos"}, {"Pos1", "CSawIdle"}, {"Pos2", "Idle"}};
    for (auto [posName, clip] : cases) {
        place(posName);
        EXPECT_EQ(clipAt(t->time().time + 0.2), clip) << posName;
    }
    place("idle");  // not a pose name: the default clip plays on
    EXPECT_EQ(clipAt(t->time().time + 1.0), "Idle");
}

// One sample inside each step of the cycle: rest, one side, rest, the other side, and rest again
// as the next cycle begins.
TEST_F(PoseTest, Pos1SeeSawsInOrder) {
    place("Pos1");
    const double t0 = t->time().time;
    EXPECT_EQ(clipAt(t0 + 0.25), "CSawIdle");
    EXPECT_EQ(clipAt(t0 + 0.8), "Csaw");
    EXPECT_EQ(clipAt(t0 + 1.4), "CSawIdle");
    EXPECT_EQ(clipAt(t0 + 2.0), "Csaw1");
    EXPECT_EQ(clipAt(t0 + 2.6), "CSawIdle") << "and round again";
}

// The loss comes at 0.8 s, in the middle of a cycle. The flag is looked at only between cycles, so
// the rest and the right hand still follow, and then the last clip stays on.
TEST_F(PoseTest, Pos2StopsAtTheEndOfTheRunningCycleAfterALoss) {
    place("Pos2");
    const double t0 = t->time().time;
    EXPECT_EQ(clipAt(t0 + 0.8), "LeftHand");
    levelState(t.rt()).levelFailed = true;
    EXPECT_EQ(clipAt(t0 + 1.7), "Idle") << "the running cycle goes on";
    EXPECT_EQ(clipAt(t0 + 2.5), "RightHand");
    EXPECT_EQ(clipAt(t0 + 3.3), "RightHand") << "no new cycle";
    EXPECT_EQ(clipAt(t0 + 6.0), "RightHand");
}

// With only the right apple given, the clips must run as usual while the apple stays hidden as it
// was placed.
TEST_F(PoseTest, Pos3WithoutLeftAppleCyclesWithoutTouchingApples) {
    place("Pos3", R"(, "appleRight": "AppleR")");
    const double t0 = t->time().time;
    // The two "Idle" samples at 4.8 and 5.3 are the end of one cycle and the start of the next;
    // "singleHand" at 5.8 shows that the second cycle is really running.
    const std::pair<double, const char*> steps[] = {
        {0.25, "Idle"}, {1.0, "singleHand"}, {2.5, "IdleS2"}, {3.5, "singleHand2"}, {4.8, "Idle"}, {5.3, "Idle"}, {5.8, "singleHand"}};
    for (auto [at, clip] : steps) {
        EXPECT_EQ(clipAt(t0 + at), clip) << at;
        EXPECT_FALSE(t->find("AppleR")->activeSelf()) << at;
    }
}

TEST_F(PoseTest, Pos3PassesTheAppleBetweenHands) {
    place("Pos3", R"(, "appleLeft": "AppleL", "appleRight": "AppleR")");
    fl::SceneObject* left = t->find("AppleL");
    fl::SceneObject* right = t->find("AppleR");
    // Where the apple belongs. It is moved away below while hidden, to show that the pass puts it
    // back.
    const fl::Vec3 leftHome = left->position();
    const double t0 = t->time().time;
    // Called for its effect on the clock; the clip name it returns is not needed here.
    clipAt(t0 + 0.25);
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    // Moved while hidden, after the cycle has begun, so being home again at 1.0 s can only be the
    // pose's doing.
    left->setPosition({0, 0, 0});
    clipAt(t0 + 1.0);
    EXPECT_NEAR(glm::length(left->position() - leftHome), 0, 1e-5) << "moved back at the pass";
    clipAt(t0 + 2.5);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    clipAt(t0 + 4.8);
    EXPECT_TRUE(left->activeSelf());
    clipAt(t0 + 5.2);
    EXPECT_TRUE(right->activeSelf()) << "next cycle hands it back";
    EXPECT_FALSE(left->activeSelf());
}

// The left apple is shot while the right one is hidden: the right one shows
// again and stays in sight through the cycle, so the level can still be won.
// Shot the other way round, the left one stays in sight.
TEST_F(PoseTest, Pos3KeepsTheApplesSurvivorInSight) {
    // Each pass places the scene again, so both apples exist when the chosen one is destroyed.
    for (const char* shot : {"AppleL", "AppleR"}) {
        SCOPED_TRACE(shot);
        place("Pos3", R"(, "appleLeft": "AppleL", "appleRight": "AppleR")");
        const double t0 = t->time().time;
        clipAt(t0 + 2.5);  // the left apple shows, the right one is hidden; the
                           // next step (at 2.79 s) looks again
        t->destroy(t->find(shot));
        // Made into a std::string because comparing two char pointers would compare addresses, not
        // text.
        const char* other = std::string(shot) == "AppleL" ? "AppleR" : "AppleL";
        // The samples run past the end of the first cycle, at about 5 s, so the survivor is also
        // checked through steps that would normally hide it.
        for (double at : {2.9, 3.5, 4.8, 5.3, 6.5, 8.0}) {
            clipAt(t0 + at);
            EXPECT_TRUE(t->find(other)->activeSelf()) << at;
        }
    }
}

// ------------------------------------------------------------------ ragdoll camera

struct RateCase {
    // The saved level, written to the store before the scene loads.
    int level;
    // The share of the remaining distance covered per second.
    float rate;
};

class RagdollCamRateTest : public CharacterTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RagdollCamRateTest, ClosesInAtTheLevelsRate) {
    t->store().setInt("Level", GetParam().level);
    // The raw strings use the delimiter j because "arrMe(Clone)" contains a bracket followed by a
    // quote, which would end a plain raw string early.
    load(R"j(, {"name": "arrMe(Clone)", "position": [100, 0, 0]},
              {"name": "Cam", "components": [{"class": "RagdollCam"}]})j");
    fl::SceneObject* cam = t->find("Cam");
    // load() has already run one frame, in which the camera may have moved, so it is put back to a
    // known start.
    cam->setPosition({0, 0, 0});
    // One long frame makes the expected move easy to work out: at rate 0.55 it is 75 x 0.1 x 0.55
    // = 4.125 units, and at 1.45 it is 10.875.
    t.frames(1, 0.1);
    // Goal 25 units short of the arrow in x: 75 away, a 0.1 s frame covers 0.1 x rate of it.
    EXPECT_NEAR(cam->position().x, 75 * 0.1f * GetParam().rate, 1e-3);
    EXPECT_NEAR(glm::dot(cam->forward(), fl::Vec3(1, 0, 0)), 1, 1e-4) << "looks at the arrow";
}

// Levels 10 and 11 stand on either side of the change of rate; 1 and 25 show that it holds further
// out.
INSTANTIATE_TEST_SUITE_P(Levels, RagdollCamRateTest,
                         ::testing::Values(RateCase{1, 0.55f}, RateCase{10, 0.55f}, RateCase{11, 1.45f},
                                           RateCase{25, 1.45f}),
                         [](const auto& i) { return "Level" + std::to_string(i.param.level); });

// Two arrows share a name, at z = 0 and z = 40, so z tells which one the camera follows.
TEST_F(CharacterTest, RagdollCamFindsAnotherArrowWhenItsTargetGoes) {
    load(R"j(, {"name": "arrMe(Clone)", "position": [100, 0, 0]},
              {"name": "arrMe(Clone)", "position": [100, 0, 40]},
              {"name": "Cam", "components": [{"class": "RagdollCam"}]})j");
    auto* cam = t->find("Cam")->getComponent<RagdollCam>();
    fl::SceneObject* first = cam->lookAtPos.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position().z, 0) << "the first the name search gives";
    t->destroy(first);
    t.frames(1);
    // Taken after the frame in which the target went away, so that the next frame can be shown to
    // search only.
    const fl::Vec3 before = cam->object().position();
    t.frames(1);  // finds the other one this frame and does not move
    ASSERT_TRUE(cam->lookAtPos);
    EXPECT_EQ(cam->lookAtPos->position().z, 40);
    EXPECT_EQ(cam->object().position(), before);
    t.frames(1);
    EXPECT_GT(cam->object().position().z, before.z) << "then follows it";
}

// No frame runs between the hit and the position check, because the camera starts moving toward
// the arrow once frames pass.
TEST_F(CharacterTest, RagdollCameraStartsAtTheMainCameraAndDrawsOverIt) {
    load(kCharacter);
    hit("orchard_ace_4:joint3", arrowAt({14.6f, 1.3f, 0}));
    // The leading slash starts the search at a scene root, so only the camera belonging to the new
    // ragdoll can match.
    fl::SceneObject* cam = t->find("/TCharRag(Clone)/Camera1");
    ASSERT_NE(cam, nullptr);
    fl::SceneObject* main = t->find("Main Camera");
    EXPECT_NEAR(glm::length(cam->position() - main->position()), 0, 1e-4);
    // The camera with the greater depth is drawn later, over the other.
    EXPECT_GT(cam->getComponent<fl::Camera>()->depth, main->getComponent<fl::Camera>()->depth);
    t.frames(2);
    EXPECT_TRUE(cam->getComponent<RagdollCam>()->lookAtPos) << "follows the stuck arrow";
}

// ------------------------------------------------------------------ speed keeper

struct SpeedCase {
    const char* what;
    // The velocity set on the body before a single update.
    fl::Vec3 before;
    // The velocity expected right after that update.
    fl::Vec3 after;
};

class RayCollideTest : public CharacterTest, public ::testing::WithParamInterface<SpeedCase> {};

// Calls update() by hand and runs no frame after it, so no physics step can alter the result: the
// new velocity is the keeper's work alone.
TEST_P(RayCollideTest, KeepsTheBodyMoving) {
    load();
    fl::SceneObject& o = t->createObject("Ball");
    auto& body = o.addComponent<fl::RigidBody>();
    body.mass = 2;
    body.useGravity = false;
    auto& keeper = o.addComponent<RayCollide>();
    body.setVelocity(GetParam().before);
    keeper.update();
    const fl::Vec3 v = body.velocity();
    EXPECT_NEAR(glm::length(v - GetParam().after), 0, 1e-4) << GetParam().what << ": " << v.x << " " << v.y << " "
                                                            << v.z;
}

// In the third row the speed is 6.02, so the push scales v by about 1.83, giving x = 10.98 and z =
// 0.915. That z is still below 1, so it is then multiplied by 10 to 9.15. In the fourth row the
// body is fast enough to get no push, but z still goes from 0.5 to 5 and y drops from 7 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCollideTest,
    ::testing::Values(SpeedCase{"at rest", {0, 0, 0}, {0, 0, 0}},
                      // Impulse of 10 along v on a mass of 2: +5 units a second.
                      SpeedCase{"slow forward", {0, 0, 4}, {0, 0, 9}},
                      // 6.02 a second gains 5: scaled by 1 + 5 / 6.02, then the stalled z is multiplied.
                      SpeedCase{"slow, then stalled in z", {6, 0, 0.5f}, {10.9827f, 0, 9.1523f}},
                      SpeedCase{"fast and stalled in z", {20, 7, 0.5f}, {20, 2, 5}},
                      SpeedCase{"fast forward", {0, 3, -30}, {0, 3, -30}},
                      SpeedCase{"z exactly -1 is not stalled", {12, 0, -1}, {12, 0, -1}}),
    [](const auto& i) { return fl::test::caseName(i.param.what); });

// ------------------------------------------------------------------ face

// An arrow flying close past his head startles him: brows up, the mouth
// open and round; one passing far off does not; the calm face comes back
// once the arrow is gone.
TEST_F(CharacterTest, AnArrowFlyingCloseStartlesHisFaceAndHeCalmsAfter) {
    load(kCharacter);
    fl::SceneObject* head = bone("orchard_ace_4:joint4");
    ASSERT_NE(head, nullptr);
    auto* face = head->getComponent<FaceReaction>();
    ASSERT_NE(face, nullptr);
    fl::SceneObject* mouth = head->findChild("smile");
    fl::SceneObject* brow = head->findChild("browR");
    ASSERT_TRUE(mouth && brow);
    // Copies of the calm pose, taken before any arrow is near, for the later comparisons.
    const fl::Vec3 calmMouth = mouth->localScale(), calmBrow = brow->localPosition();
    // A bare object with no body or collider, placed by hand, so the face can react only to where
    // the arrow is. It must be set as shootArrow, which is how the face learns which arrow is in
    // flight.
    fl::SceneObject& arrow = t->createObject("arr(Clone)");
    shotState(t.rt()).shootArrow = &arrow;

    // About 3.6 units from the head, nearly all of it to the side. Half a second here must leave
    // the face calm.
    arrow.setPosition(head->position() + fl::Vec3(-1, 0.1f, 3.5f));  // well wide of him
    t.frames(30);
    EXPECT_LT(face->startle(), 0.01f);

    // About 1 unit from the head.
    arrow.setPosition(head->position() + fl::Vec3(-0.8f, 0.1f, 0.6f));  // past his ear, for three frames
    t.frames(3);
    arrow.setPosition(head->position() + fl::Vec3(12, 0, 0));  // and gone on
    // The startle must still be near its full value 15 frames after the arrow has gone by: it
    // outlasts the cause.
    t.frames(15);
    EXPECT_GT(face->startle(), 0.9f);
    const fl::Vec3 open = mouth->localScale();
    EXPECT_GT(open.x, calmMouth.x * 1.5f) << "the mouth opens across";
    EXPECT_LT(open.y, calmMouth.y * 0.6f) << "and shortens along: round";
    EXPECT_GT(brow->localPosition().y, calmBrow.y + 0.01f) << "the brows go up";

    // Stuck in the ground at his feet, it frightens him no more.
    arrow.setPosition(head->position() + fl::Vec3(-0.5f, -1.5f, 0.3f));
    // Long enough for the startle to fade. The arrow is only about 1.6 units from the head all
    // this time, so nearness alone must not keep it up.
    t.frames(180);
    EXPECT_LT(face->startle(), 0.05f);
    EXPECT_NEAR(mouth->localScale().x, calmMouth.x, calmMouth.x * 0.1f);
}

// ------------------------------------------------------------------ content

TEST_F(CharacterTest, EveryTemplateAndClipLoadsAndClipsAddressRealBones) {
    // A check of the real content files: templates must load, and every clip must move something
    // that exists.
    load();
    for (const char* name : {"Tchar", "TcharBlue", "TCharRag", "TCharRagState", "TCharRagSet", "TCharRagB",
                             "TCharRagBState", "arrMe", "BloodEffect", "BloodFlood"})
        EXPECT_NE(t->instantiate(name), nullptr) << name;
    // A fresh copy of the character, used to look up the bones the clips name.
    fl::SceneObject* model = t->instantiate("Tchar");
    ASSERT_NE(model, nullptr);
    for (const char* name : {"Idle", "LeftHand", "RightHand", "CSawIdle", "Csaw", "Csaw1", "Set", "IdleState",
                             "Tpos", "singleHand", "IdleS2", "singleHand2"}) {
        std::shared_ptr<const fl::anim::Clip> clip;
        auto file = t->content().find("clips", name, ".json");
        // Stops here if the file is missing, because the next line dereferences it.
        ASSERT_TRUE(file) << name;
        ASSERT_NO_THROW(clip = fl::anim::loadClipFile(*file, name)) << name;
        EXPECT_GT(clip->length, 0) << name;
        // A curve whose path matches nothing on the model would leave that bone unmoved, so each
        // path is looked up and named in the failure.
        for (const auto& curve : clip->curves) EXPECT_NE(model->findChild(curve.path), nullptr) << name << ": " << curve.path;
    }
}

// Guards the names other code and tests rely on: a renamed joint or a lost trigger would make that
// part of him impossible to hit.
TEST_F(CharacterTest, RigCarriesEveryBoneTriggerAndHolder) {
    load(kCharacter);
    for (const char* b : {"orchard_ace_4:joint4", "orchard_ace_4:joint2", "orchard_ace_4:joint3",
                          "orchard_ace_4:joint7", "orchard_ace_4:joint7 1", "orchard_ace_4:joint8",
                          "orchard_ace_4:joint9", "orchard_ace_4:joint8 1", "orchard_ace_4:joint9 1",
                          "orchard_ace_4:joint47", "orchard_ace_4:joint57", "orchard_ace_4:joint48",
                          "orchard_ace_4:joint48 1", "orchard_ace_4:joint49", "orchard_ace_4:joint49 1"}) {
        fl::SceneObject* o = bone(b);
        ASSERT_NE(o, nullptr) << b;
        auto* c = o->getComponent<fl::Collider>();
        ASSERT_NE(c, nullptr) << b;
        EXPECT_TRUE(c->isTrigger) << b;
        auto* trig = o->getComponent<OnTriggerAnim>();
        ASSERT_NE(trig, nullptr) << b;
        // The reference must lead to this character's own root, since that is the object a hit
        // replaces.
        EXPECT_EQ(trig->CharacterObj.get(), t->find("Char")) << b;
    }
    // Each holder must hang from the joint it is meant to follow. Both shoulder tops hang from
    // joint3, so they move with the trunk and not with the arms.
    const std::pair<const char*, const char*> holders[] = {
        {"HeadTop", "orchard_ace_4:joint4"}, {"RightHandGrip", "orchard_ace_4:joint7"},
        {"LeftHandGrip", "orchard_ace_4:joint7 1"}, {"RightShoulderTop", "orchard_ace_4:joint3"},
        {"LeftShoulderTop", "orchard_ace_4:joint3"}};
    for (auto [holder, parent] : holders) {
        fl::SceneObject* h = bone(holder);
        ASSERT_NE(h, nullptr) << holder;
        EXPECT_EQ(h->parent()->name(), parent) << holder;
    }
    // Facing the player (-x), his right hand toward +z.
    EXPECT_GT(bone("RightShoulderTop")->position().z, bone("LeftShoulderTop")->position().z);
    // Allows 1.8 to 2.0 units above the ground.
    EXPECT_NEAR(bone("HeadTop")->position().y, 1.9f, 0.1f);
}

// While he holds apples, each hand stands up with its grip above it (the
// apple in its upturned palm), and the apple on his head stays on his head.
TEST_F(CharacterTest, HoldingClipsKeepApplesWhereThePoseNeedsThem) {
    // Plays each clip on the real rig and checks every frame, so even a brief dip of a hand or
    // tilt of the head is caught.
    load(kCharacter);
    fl::SceneObject* ch = t->find("Char");
    auto* player = ch->getComponent<fl::anim::ClipPlayer>();
    fl::SceneObject* head = bone("orchard_ace_4:joint4");
    fl::SceneObject* headTop = bone("HeadTop");
    for (const char* name : {"Idle", "LeftHand", "RightHand", "CSawIdle", "Csaw", "Csaw1", "singleHand", "IdleS2",
                             "singleHand2"}) {
        // Stops if the clip cannot be played, as the checks below would otherwise measure the
        // previous clip's pose.
        ASSERT_TRUE(player->play(name)) << name;
        // 110 frames at 60 a second, a little over 1.8 s of each clip.
        for (int f = 0; f < 110; ++f) {
            t.frames(1, 1.0 / 60);
            for (const char* grip : {"RightHandGrip", "LeftHandGrip"}) {
                fl::SceneObject* g = bone(grip);
                // Measured from the grip's parent joint, the hand, so raising or lowering the
                // whole arm does not change it; only the hand's tilt does.
                const float rise = g->position().y - g->parent()->position().y;
                EXPECT_GT(rise, 0.11f) << name << " " << grip << " frame " << f;
            }
            // An apple balanced on his head stays there while the head keeps nearly level.
            const fl::Vec3 off = headTop->position() - head->position();
            // The height over the length is the cosine of the lean from upright. A lean of 15
            // degrees gives about 0.966, and the value must stay above that.
            EXPECT_GT(off.y / glm::length(off), std::cos(glm::radians(15.0f))) << name << " frame " << f;
        }
    }
}

}  // namespace game::chartest

using game::chartest::HitDirectorProbe;
// Registers the class under this name, which is what lets the scene text in load() ask for a
// "HitDirectorProbe" component. It stands outside the namespace, so the using line above is needed
// for the bare name.
FLETCHER_COMPONENT(HitDirectorProbe)
