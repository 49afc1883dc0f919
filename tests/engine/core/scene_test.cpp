// Scenes, templates, lookups, persistent objects and load errors.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "engine/ui/ScreenText.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/ScreenImage.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// Each test gets a fresh fixture and so its own TestRuntime. The journal is reached through a free
// function and is not part of the fixture, so SetUp empties it; entries left by an earlier test
// would break the exact comparisons below.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    TestRuntime t;
};

// Two objects are named Close on purpose: one nested under Pause without a tag, one at the root
// tagged stray. The tag or the parent then tells which of them a lookup returned.
TEST_F(Scenes, LookupByNamePathAndTag) {
    t.loadScene(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Pause", "tag": "ui", "children": [{"name": "Close"}]},
            {"name": "Help", "tag": "ui"}]},
        {"name": "Close", "tag": "stray"},
        {"name": "Level1", "active": false, "children": [{"name": "Apple", "tag": "apple"}]}
    ]})");
    SceneObject* canvas = t->find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(t->find("Canvas/Pause/Close")->parent()->name(), "Pause");
    EXPECT_EQ(t->find("Pause/Close"), t->find("Canvas/Pause/Close")) << "a path may start below the roots";
    // Pause exists but sits under Canvas, so the same path that matched without the slash finds
    // nothing with it.
    EXPECT_EQ(t->find("/Pause/Close"), nullptr) << "a leading slash starts at a root";
    EXPECT_EQ(t->find("/Close")->tag(), "stray");
    // The nested Close comes before the root one in the file, and it reads back the default tag
    // because the scene gives it none.
    EXPECT_EQ(t->find("Close")->tag(), "Untagged") << "the earliest created of a name wins";
    EXPECT_EQ(canvas->findChild("Pause/Close"), t->find("Canvas/Pause/Close"));
    EXPECT_EQ(canvas->findChild("Close"), nullptr) << "findChild looks at direct children";
    EXPECT_EQ(t->findAllWithTag("ui").size(), 2u);
    EXPECT_EQ(t->findWithTag("apple")->name(), "Apple") << "inactive objects are found too";
    EXPECT_FALSE(t->findWithTag("apple")->activeInHierarchy());
    EXPECT_EQ(t->find("Nothing"), nullptr);
    EXPECT_EQ(t->find(""), nullptr);
    // Renaming and retagging keep the indexes right.
    t->find("Help")->setName("Helper");
    t->find("Helper")->setTag("other");
    EXPECT_EQ(t->find("Help"), nullptr);
    // Pause is the one left: Help carried the tag ui too, until it was renamed and retagged just
    // above.
    EXPECT_EQ(t->findAllWithTag("ui").size(), 1u);
    EXPECT_EQ(t->find("Canvas/Helper")->tag(), "other");
}

// Checks how a child's local values and its parent's transform combine, and what setParent
// preserves in each of its two modes.
TEST_F(Scenes, TransformsComposeThroughParents) {
    t.loadScene(R"({"objects": [
        {"name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"name": "C", "position": [0, 0, 1]}]}]})");
    SceneObject* c = t->find("P/C");
    // Scale applies first, then rotation, then the parent's position: (0, 0, 1) becomes (0, 0, 2),
    // then (2, 0, 0), then (12, 0, 0).
    const Vec3 p = c->position();
    EXPECT_NEAR(p.x, 12, 1e-4);  // yaw 90 turns +z into +x; scale 2
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Re-parenting to the root keeps the world position by default...
    c->setParent(nullptr);
    EXPECT_NEAR(c->position().x, 12, 1e-4);
    // With no parent left to double it, the child must carry the factor 2 in its own local scale
    // to keep its size.
    EXPECT_NEAR(c->localScale().x, 2, 1e-4);
    // ...or keeps the local values when asked.
    c->setParent(t->find("P"), false);
    EXPECT_NEAR(c->localPosition().x, 12, 1e-4);
    // The kept local (12, 0, 0) doubles to (24, 0, 0), yaw 90 turns +x into -z, and the parent
    // adds 10 to x, which gives world (10, 0, -24).
    EXPECT_NEAR(c->position().z, -24, 1e-3);
    // The Euler angles read back as written.
    t->find("P")->setEulerAngles({10, 20, 30});
    // Three different angles, so that swapped axes would show. The tolerance leaves room for float
    // rounding.
    const Vec3 e = t->find("P")->eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

// Placing children in world space follows their parents as they move,
// however many children are placed between the moves (the inverse of a
// parent's transform is kept while it holds).
TEST_F(Scenes, WorldPlacementFollowsMovingAncestors) {
    t.loadScene(R"({"objects": [
        {"name": "G", "position": [0, 5, 0], "children": [
            {"name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
             "children": [{"name": "A"}, {"name": "B"}]}]}]})");
    SceneObject* g = t->find("G");
    SceneObject* p = t->find("G/P");
    SceneObject* a = t->find("G/P/A");
    SceneObject* b = t->find("G/P/B");
    // Compares by distance rather than component by component, and names the object that is off.
    auto expectAt = [](const SceneObject* o, const Vec3& at) {
        EXPECT_NEAR(glm::length(o->position() - at), 0, 1e-4) << o->name();
    };
    const Vec3 target(1, 2, 3);
    a->setPosition(target);
    // The quaternion is written w first, so this is the identity rotation. A and B reach the same
    // point through two different setters, and both have to convert it into P's space.
    b->setWorldPose(target, Quat(1, 0, 0, 0));
    expectAt(a, target);
    expectAt(b, target);
    // P moves first, then its parent G. In the second round P's own local values stay the same
    // while its world transform changes, so an inverse kept for P must also be dropped when an
    // ancestor moves.
    for (SceneObject* mover : {p, g}) {
        mover->setPosition(mover->position() + Vec3(3, -1, 7));
        mover->setEulerAngles(mover->eulerAngles() + Vec3(0, 30, 0));
        a->setPosition(target);
        b->setWorldPose(target, Quat(1, 0, 0, 0));
        expectAt(a, target);
        expectAt(b, target);
        // A and B share a parent and a target, so both setters must arrive at the same local
        // position.
        EXPECT_NEAR(glm::length(b->localPosition() - a->localPosition()), 0, 1e-5);
    }
}

// loadScene(1) only records a request. The old scene stays whole until the frame ends, then
// everything goes except the trees marked as persistent.
TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    t.writeScene("Second", R"({"objects": [{"name": "B", "components": [{"class": "Probe", "label": "B"}]}]})");
    t.loadScene(R"({"objects": [{"name": "Keeper", "children": [{"name": "Inner"}],
                                 "components": [{"class": "Probe", "label": "K"}]},
                                {"name": "A"}]})");
    // The number given to loadScene counts from zero in this list, so 1 means Second.
    t->setBuildList({"Test", "Second"});
    t->dontDestroyOnLoad(*t->find("Keeper/Inner"));  // moves its root
    t->loadScene(1);
    // Still present right after the request, as no frame has ended yet.
    EXPECT_NE(t->find("A"), nullptr);
    EXPECT_EQ(t->loadedSceneName(), "Test");
    t.frames(1);
    EXPECT_EQ(t->loadedSceneName(), "Second");
    EXPECT_EQ(t->loadedSceneIndex(), 1);
    EXPECT_EQ(t->find("A"), nullptr);
    ASSERT_NE(t->find("Keeper/Inner"), nullptr);
    EXPECT_NE(t->find("B"), nullptr);
    // Drops what the load and the frame before it recorded, so that the next comparison holds
    // exactly one frame.
    journal().clear();
    t.frames(1);
    // The persistent component lives on; the new scene starts.
    EXPECT_EQ(journal(), (std::vector<std::string>{"started:B", "update:K", "update:B"}));
    // One event for each load: Test at index 0, Second at index 1.
    const auto scenes = t->events().ofKind("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].name, "Second");
}

TEST_F(Scenes, TemplateInstancesAreNamedCloneAndMissingOnesStopQuietly) {
    t.writeTemplate("arr", R"({"name": "arr", "children": [{"name": "tip"}],
                              "components": [{"class": "Probe", "label": "arrow"}]})");
    t.loadScene(R"({"objects": [{"name": "Bow"}]})");
    SceneObject* a = t->instantiate("arr", {1, 2, 3}, identityRotation());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "arr(Clone)");
    EXPECT_EQ(a->position(), Vec3(1, 2, 3));
    EXPECT_NE(t->find("arr(Clone)/tip"), nullptr);
    // Creation is reported within instantiate itself. No started entry follows, because no frame
    // has run.
    EXPECT_EQ(journal(), std::vector<std::string>{"created:arrow"});
    SceneObject* b = t->instantiate("arr");
    EXPECT_NE(a, b);
    EXPECT_EQ(t->find("arr(Clone)"), a) << "first instance first";
    EXPECT_EQ(t->instantiate("nosuch"), nullptr);
    // Names that climb with dots, start with a slash, are empty or hold a backslash get the same
    // answer as an unknown template: nullptr, with no exception.
    for (const char* bad : {"../scenes/Test", "/etc/passwd", "a/../../b", "", "a\\b"})
        EXPECT_EQ(t->instantiate(bad), nullptr) << bad;
}

// The button field names Face, a child inside the template, while the placed root is renamed Play.
// A reference that finds no target is a load error, so a load that succeeds shows it was resolved
// within the instance.
TEST_F(Scenes, TemplatePlacedInASceneResolvesItsOwnReferences) {
    t.writeTemplate("Button", R"({"name": "Button", "children": [{"name": "Face",
        "components": [{"class": "ScreenImage", "inset": [0, 0, 10, 10]}]}],
        "components": [{"class": "PressCounter", "button": "Face", "label": null}]})");
    t.loadScene(R"({"objects": [{"template": "Button", "name": "Play", "position": [0, 1, 0]}]})");
    SceneObject* play = t->find("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->position(), Vec3(0, 1, 0));
    EXPECT_NE(play->getComponent("PressCounter"), nullptr);
}

// A component listed at the placement is merged into the template's component of that class when
// it says override, and is added beside it when it does not.
TEST_F(Scenes, PlacementOverridesATemplateComponentOrAddsANewOne) {
    t.writeTemplate("Sign", R"({"name": "Sign", "components": [{"class": "ScreenText", "text": "closed", "fontSize": 20}]})");
    t.loadScene(R"({"objects": [
        {"template": "Sign", "name": "Shop", "components": [{"class": "ScreenText", "override": true, "text": "open"}]},
        {"template": "Sign", "name": "Two", "components": [{"class": "ScreenText", "text": "second"}]}]})");
    auto shop = t->find("Shop")->getComponents<ScreenText>();
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0]->text, "open");
    EXPECT_EQ(shop[0]->fontSize, 20);  // fields not given keep the template's
    EXPECT_EQ(t->find("Two")->getComponents<ScreenText>().size(), 2u);

    // An override needs something to override. The template has no ScreenImage, so the load must
    // fail and not quietly add one.
    t.writeScene("NoSuch", R"({"objects": [{"template": "Sign", "name": "S",
        "components": [{"class": "ScreenImage", "override": true}]}]})");
    try {
        t->loadSceneNow("NoSuch");
        FAIL() << "an override of a missing component loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuch.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("has no ScreenImage"), std::string::npos) << e.what();
    }
}

// One broken scene: what labels a failure, scene is the text written to the file, and each string
// in mentions must occur somewhere in the error message.
struct BadContent {
    const char* what;
    std::string scene;
    std::vector<std::string> mentions;
};

// Builds a chain of objects, each the only child of the one before. Depth 1 gives {"objects":
// [{"name": "N", "children": []}]}; the first loop opens the levels and the second closes as many.
std::string nestedObjects(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST_F(Scenes, MalformedFilesNameTheFileObjectAndFieldAndKeepTheOldScene) {
    const BadContent cases[] = {
        {"not json", R"({"objects": [)", {"Bad.json", "not valid JSON"}},
        {"no objects", R"({"things": []})", {"Bad.json", "\"things\""}},
        {"unknown class", R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
         {"Bad.json", "/A", "Nope"}},
        {"unknown field", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"class": "Probe", "colour": 1}]}]}]})",
         {"Bad.json", "/A/B", "Probe", "\"colour\""}},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"class": "Probe", "waitSeconds": "x"}]}]})",
         {"/A", "\"waitSeconds\"", "number"}},
        {"missing reference", R"({"objects": [{"name": "A", "components": [
            {"class": "PressCounter", "button": "NoSuchButton"}]}]})",
         {"/A", "\"button\"", "NoSuchButton"}},
        {"bad position", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"/A", "\"position\""}},
        {"unknown object key", R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})", {"/A", "\"postion\""}},
        {"unknown label anchor", R"({"objects": [{"name": "A", "components": [
            {"class": "GuiText", "alignment": "topLeft"}]}]})",
         {"Bad.json", "/A", "\"alignment\"", "topLeft", "upperLeft"}},
        {"occlusion too short", R"({"objects": [{"name": "A", "components": [
            {"class": "MeshRenderer", "occlusion": [1, 1, 1]}]}]})",
         {"Bad.json", "/A", "\"occlusion\"", "8 numbers"}},
        {"occlusion out of range", R"({"objects": [{"name": "A", "components": [
            {"class": "MeshRenderer", "occlusion": [1, 1, 1, 1, 1, 1, 1, 1.5]}]}]})",
         {"Bad.json", "/A", "\"occlusion\"", "from 0 to 1"}},
        // Numbers no double holds, and nesting that would run the reader out of stack.
        {"huge number", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", {"Bad.json", "not valid JSON"}},
        {"huge negative", R"({"objects": [{"name": "A", "position": [0, -11e308, 0]}]})", {"Bad.json", "not valid JSON"}},
        {"deep objects", nestedObjects(10000), {"Bad.json", "nests deeper than"}},
        {"deep value", R"({"objects": [{"name": "A", "position": )" + std::string(200000, '[') +
                           std::string(200000, ']') + "}]}",
         {"Bad.json", "nests deeper than"}},
        // Last: the pending-load check below reloads this file.
        {"missing template", R"({"objects": [{"template": "ghost"}]})", {"Bad.json", "ghost"}},
    };
    t.loadScene(R"({"objects": [{"name": "Kept"}]})", "Good");
    for (const auto& c : cases) {
        // Every case overwrites the same file, so after the loop it holds the last one.
        t.writeScene("Bad", c.scene);
        try {
            t->loadSceneNow("Bad");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LoadError& e) {
            const std::string msg = e.what();
            for (const auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg;
        }
        // Checked after each case: a load that fails at any stage, from parsing to resolving
        // references, must leave the current scene in place.
        EXPECT_EQ(t->loadedSceneName(), "Good") << c.what;
        EXPECT_NE(t->find("Kept"), nullptr) << c.what;
    }
    // A pending load of a broken scene is refused at the end of the frame, logged.
    std::vector<std::string> lines;
    auto old = log::setSink([&](log::Level, const std::string& m) { lines.push_back(m); });
    // Unlike loadSceneNow, this has no caller left to catch an exception when the load happens, so
    // the error shows up as a log line.
    t->loadScene("Bad");
    t.frames(1);
    // The sink writes to a local vector by reference, so the old one must be back before that
    // vector goes away.
    log::setSink(old);
    EXPECT_EQ(t->loadedSceneName(), "Good");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ghost"), std::string::npos);
}

// The first scene is built on a worker while the window opens: nothing of it
// runs until it is loaded on the main thread, and then it runs as a scene
// loaded in one step does. Its errors come from the build and keep the old scene.
TEST_F(Scenes, ASceneBuiltAheadOnAWorkerRunsNothingUntilLoaded) {
    // B is the child and comes later in the file, so seeing it first in the journal can only come
    // from the execution order of its class, not from the hierarchy.
    t.writeScene("Ahead", R"({"objects": [{"name": "A", "components": [{"class": "Probe", "label": "A"}],
        "children": [{"name": "B", "components": [{"class": "ProbeEarly", "label": "B"}]}]}]})");
    t.loadScene(R"({"objects": [{"name": "Old"}]})");
    journal().clear();
    // get() waits for the worker to finish, so the checks below do not race with the build.
    std::unique_ptr<Scene> built = std::async(std::launch::async, [&] { return t->buildSceneAhead("Ahead"); }).get();
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(journal().empty()) << "no hook runs while it is built";
    EXPECT_EQ(t->loadedSceneName(), "Test");
    EXPECT_NE(t->find("Old"), nullptr);
    // Ownership passes to the runtime here, and the created hooks run within this call, on the
    // calling thread.
    t->loadBuiltScene(std::move(built));
    EXPECT_EQ(t->loadedSceneName(), "Ahead");
    EXPECT_EQ(t->find("Old"), nullptr);
    ASSERT_NE(t->find("A/B"), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created:B", "created:A"})) << "in execution order";
    t.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created:B", "created:A", "started:B", "started:A", "update:B",
                                                   "update:A"}));
    // Later components go live at once again: the build is finished.
    EXPECT_TRUE(t->find("A")->addComponent<Probe>().hasCreated());

    t.writeScene("Bad", R"({"objects": [{"name": "X", "components": [{"class": "Nope"}]}]})");
    for (const char* name : {"Bad", "Nope", "../Ahead"}) {
        // An exception on the worker is stored in the future and thrown again by get(), which is
        // how it reaches this thread. The names stand for a broken scene, a scene that was never
        // written and a path out of the folder.
        EXPECT_THROW(std::async(std::launch::async, [&] { return t->buildSceneAhead(name); }).get(), LoadError)
            << name;
        EXPECT_EQ(t->loadedSceneName(), "Ahead") << name;
    }
    EXPECT_TRUE(t->find("A")->addComponent<Probe>().hasCreated()) << "a failed build leaves nothing waiting";
}

TEST_F(Scenes, BuildListErrorsNameTheEntry) {
    t.write("scenes", "build", R"({"scenes": ["A", 3]})");
    try {
        t->loadBuildList();
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        // Entries count from zero: the number 3, where a name belongs, is scenes[1].
        EXPECT_NE(std::string(e.what()).find("scenes[1]"), std::string::npos) << e.what();
    }
    t.write("scenes", "build", R"({"scenes": ["A", "../x"]})");
    EXPECT_THROW(t->loadBuildList(), LoadError);
}

TEST_F(Scenes, PressTestEdges) {
    t.loadScene(R"({"objects": [{"name": "B", "components": [
        {"class": "ScreenImage", "position": [0.5, 0.25, 0], "inset": [-50, 0, 100, 40]}]}]})");
    auto* img = t->find("B")->getComponent<ScreenImage>();
    // Position is a fraction of the screen and inset adds pixels: x = 0.5 * 1280 - 50 = 590, y =
    // 0.25 * 720 + 0 = 180. The last two inset values are the width and height.
    const Rect r = img->screenRect(1280, 720);
    EXPECT_EQ(r, (Rect{590, 180, 100, 40}));
    // The rectangle includes its left and bottom edges but not its right and top ones: x from 590
    // up to but not including 690, y from 180 up to but not including 220. Images that share an
    // edge therefore do not both take a press on it.
    struct Case {
        Vec2 at;
        bool pressed;
    } cases[] = {
        {{590, 180}, true},    // bottom-left corner
        {{590, 219.9f}, true}, // left edge
        {{689.9f, 200}, true},
        {{690, 200}, false},   // right edge
        {{640, 220}, false},   // top edge
        {{589.9f, 200}, false},
        {{640, 179.9f}, false},
    };
    for (const auto& c : cases) {
        Pointer p;
        p.position = c.at;
        p.wentDown = true;
        p.held = true;
        // A press needs both the pointer inside and wentDown set. The second check leaves held
        // true, so holding alone is shown not to count.
        EXPECT_EQ(img->pressed(p, 1280, 720), c.pressed) << c.at.x << "," << c.at.y;
        // Held or moved in, without going down in this frame: not a press.
        p.wentDown = false;
        EXPECT_FALSE(img->pressed(p, 1280, 720));
    }
    // Computed whether enabled or not.
    img->setEnabled(false);
    EXPECT_EQ(img->screenRect(1280, 720), r);
}

}  // namespace
}  // namespace fl::test
