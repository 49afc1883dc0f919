// Lifecycle order, activation, destruction and handles.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/ClassBinder.h"
#include "engine/ui/ScreenImage.h"
#include "engine/core/ClassInfoOf.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {

// Switches an object on from its start, as a level director does.
class Activator : public Component {
public:
    // Filled from the scene by the name of another object, as "target": "Level" does below.
    Handle<SceneObject> target;
    static void bind(ClassBinder<Activator>& c) { c.field("target", &Activator::target); }
    void started() override {
        journal().push_back("activate");
        // Tested first, because under strict checks reaching through an empty handle throws.
        if (target) target->setActive(true);
    }
};

namespace {

// Copies the journal entries that begin with the prefix, in the order they were written. rfind
// with position 0 can match only at the start, so a label that happens to contain the prefix is
// not picked up.
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : journal())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // The journal is shared by every test in the program, so entries left by an earlier one would
    // break the exact comparisons below.
    void SetUp() override { journal().clear(); }
    TestRuntime t;
};

// B stands second in the scene but its class has the earlier execution order, so it leads each
// phase. The others keep scene order, a parent before its child: A, C, D.
TEST_F(Lifecycle, CreatedHooksAllRunBeforeAnyStartAndFollowExecutionOrder) {
    t.loadScene(R"({"objects": [
        {"name": "A", "components": [{"class": "Probe", "label": "A"}]},
        {"name": "B", "components": [{"class": "ProbeEarly", "label": "B"}]},
        {"name": "C", "components": [{"class": "Probe", "label": "C"}],
         "children": [{"name": "D", "components": [{"class": "Probe", "label": "D"}]}]}
    ]})");
    // Nothing starts before the first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"created:B", "created:A", "created:C", "created:D"}));
    // One frame runs all the pending starts before the first update, so an update may count on
    // every other component having started.
    t.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created:B", "created:A", "created:C", "created:D", "started:B",
                                                   "started:A", "started:C", "started:D", "update:B", "update:A",
                                                   "update:C", "update:D"}));
}

TEST_F(Lifecycle, InactiveOverlayStartsWhenFirstActivated) {
    t.loadScene(R"({"objects": [
        {"name": "Overlay", "active": false, "children": [
            {"name": "Panel", "components": [{"class": "Probe", "label": "P"}]}]}
    ]})");
    // An object that is inactive from the start does not even get its created hook, however many
    // frames pass.
    t.frames(3);
    EXPECT_TRUE(journal().empty());
    SceneObject* overlay = t->find("Overlay");
    ASSERT_NE(overlay, nullptr);
    // Panel has no active flag of its own in the scene; it is off only because its parent is.
    EXPECT_FALSE(t->find("Overlay/Panel")->activeInHierarchy());
    overlay->setActive(true);
    EXPECT_EQ(journal(), std::vector<std::string>{"created:P"});  // at once
    t.frames(1);
    EXPECT_EQ(only("started"), std::vector<std::string>{"started:P"});
    EXPECT_EQ(only("update"), std::vector<std::string>{"update:P"});
    // Deactivated: no more updates; reactivated: no second created or started.
    overlay->setActive(false);
    t.frames(2);
    overlay->setActive(true);
    t.frames(1);
    EXPECT_EQ(only("created").size(), 1u);
    EXPECT_EQ(only("started").size(), 1u);
    // One update came before the deactivation, none in the two frames while it was off, and one
    // after it was switched on again.
    EXPECT_EQ(only("update").size(), 2u);
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButStartsOnlyOnceEnabled) {
    // A disabled component differs from an inactive object: created still runs, and only started
    // and update are held back.
    t.loadScene(R"({"objects": [{"name": "A", "components": [{"class": "Probe", "label": "A", "enabled": false}]}]})");
    t.frames(2);
    EXPECT_EQ(journal(), std::vector<std::string>{"created:A"});
    t->find("A")->getComponent<Probe>()->setEnabled(true);
    t.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created:A", "started:A", "update:A"}));
}

TEST_F(Lifecycle, DestroyedObjectStaysReadableUntilTheFrameEnds) {
    t.loadScene(R"({"objects": [{"name": "A", "position": [1, 2, 3], "children": [{"name": "Child"}],
                                 "components": [{"class": "Probe", "label": "A"}]}]})");
    t.frames(1);
    SceneObject* a = t->find("A");
    // Handles are taken to the object, its child and its component before the destruction, since
    // afterwards there is no way to look them up.
    Handle<SceneObject> handle(a);
    Handle<SceneObject> child(t->find("A/Child"));
    Handle<Probe> probe(a->getComponent<Probe>());
    t->destroy(a);
    // Same frame: still there, position readable, handles valid.
    EXPECT_TRUE(handle);
    EXPECT_EQ(handle->position(), Vec3(1, 2, 3));
    EXPECT_EQ(t->find("A"), a);
    EXPECT_TRUE(a->destroyPending());
    // Emptied so that whatever the next frame writes stands alone; the started and update entries
    // of the first frame would hide it.
    journal().clear();
    t.frames(1);
    // Gone with its children and components; no hook ran in its last frame.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
    EXPECT_FALSE(probe);
    EXPECT_EQ(t->find("A"), nullptr);
    EXPECT_TRUE(journal().empty());
}

TEST_F(Lifecycle, ReachingThroughAGoneHandleOrAMistakenDownCastIsAFault) {
    t.loadScene(R"({"objects": [{"name": "A", "components": [{"class": "Probe", "label": "A"}]}]})");
    SceneObject* a = t->find("A");
    // The handle's static type is the base class, so converting it to Handle<Probe> below has to
    // check the class of the component it points at.
    Handle<Component> asComponent(a->getComponent<Probe>());
    Handle<Probe> probe(asComponent);  // the right class: checked and kept
    EXPECT_EQ(probe.get(), a->getComponent<Probe>());
    // The component is a Probe, so under strict checks the wrong conversion throws at once rather
    // than giving a handle that fails later.
    EXPECT_THROW(Handle<ScreenImage>{asComponent}, std::logic_error);
    Handle<SceneObject> handle(a), empty;
    t->destroy(a);
    t.frames(1);
    EXPECT_FALSE(handle);  // testing is always fine
    EXPECT_THROW(handle->name(), std::logic_error);
    EXPECT_THROW((void)*empty, std::logic_error);
    EXPECT_THROW(probe->pings++, std::logic_error);
    // A release build carries on with null instead.
    setStrictChecks(false);
    EXPECT_EQ(handle.operator->(), nullptr);
    // The probe went with its object, so this converts a handle that is already stale; without
    // strict checks the result is simply empty.
    EXPECT_FALSE(Handle<ScreenImage>{Handle<Component>(probe)});
    // The switch is not part of the fixture, so it must be put back here: later tests expect the
    // throw. The checks above are EXPECTs, which do not return early, so this line is reached even
    // when one fails.
    setStrictChecks(true);
}

TEST_F(Lifecycle, WhatAStartSwitchesOnStartsAndUpdatesInTheSameFrame) {
    t.loadScene(R"({"objects": [
        {"name": "Director", "components": [{"class": "Activator", "target": "Level"}]},
        {"name": "Level", "active": false, "components": [{"class": "Probe", "label": "L"}]}]})");
    // Activation runs created:L inside the Activator's own start, hence its place right after
    // "activate". The frame then takes the new component through its start and update as well,
    // without waiting for the next one.
    t.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"activate", "created:L", "started:L", "update:L"}));
}

TEST_F(Lifecycle, DelayedDestructionCountsScaledTime) {
    t.loadScene(R"({"objects": [{"name": "A"}]})");
    Handle<SceneObject> a(t->find("A"));
    // Frames are a sixtieth of a second, so 0.5 s is due in the 30th.
    t->destroy(a.get(), 0.5f);
    t.frames(29);  // 0.483 s
    EXPECT_TRUE(a);
    // At scale 0 the hundred frames add nothing, and the count stays at 29 of 30.
    t->time().timeScale = 0;
    t.frames(100);
    EXPECT_TRUE(a);
    t->time().timeScale = 1;
    // The single frame missing from the 30 brings the delay to its end.
    t.frames(1);
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, HandlesGoStaleAfterSceneLoadAndSlotsAreReusedSafely) {
    // Written ahead so that the runtime can load it by name below; t.loadScene takes the scene's
    // text, t->loadScene its name.
    t.writeScene("Other", R"({"objects": [{"name": "B"}]})");
    t.loadScene(R"({"objects": [{"name": "A", "components": [{"class": "Probe", "label": "A"}]}]})");
    Handle<SceneObject> a(t->find("A"));
    Handle<Probe> probe(a->getComponent<Probe>());
    t->loadScene("Other");
    EXPECT_TRUE(a) << "the load happens at the end of the frame";
    t.frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(probe);
    // New objects reuse slots; the stale handles must not see them.
    for (int i = 0; i < 10; ++i) t->createObject("filler" + std::to_string(i));
    EXPECT_FALSE(a);
    EXPECT_EQ(t->loadedSceneName(), "Other");
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
    t.loadScene(R"({"objects": [{"name": "A"}]})");
    t.frames(1);
    auto& p = t->find("A")->addComponent<Probe>();
    // The label is set after addComponent has returned, so only the started entry, written in the
    // next frame, is checked for it.
    p.label = "late";
    t.frames(1);
    EXPECT_EQ(only("started"), std::vector<std::string>{"started:late"});
}

// What the renderer draws from, in place of a walk of the tree: the created
// components of one class, the loaded scene's in scene order, then those that
// outlive scene loads; gone once destroyed.
TEST_F(Lifecycle, ComponentsOfAClassComeInSceneOrderWithThePersistentOnesLast) {
    // Three things here must stay out of the list or move in it: "e" is of another class, the
    // component under "Off" is never created, and Kept comes first in the scene but last in the
    // list once it is made persistent.
    t.loadScene(R"({"objects": [
        {"name": "Kept", "components": [{"class": "Probe", "label": "K"}]},
        {"name": "A", "components": [{"class": "Probe", "label": "A"}, {"class": "ProbeEarly", "label": "e"}],
         "children": [{"name": "A1", "components": [{"class": "Probe", "label": "A1"}]}]},
        {"name": "Off", "active": false, "components": [{"class": "Probe", "label": "never created"}]},
        {"name": "B", "components": [{"class": "Probe", "label": "B"}]}]})");
    t->dontDestroyOnLoad(*t->find("Kept"));
    // Asks the runtime afresh on each call, so every check sees the list as it is then. The cast
    // relies on componentsOf giving back only components of the class asked for.
    auto labels = [&] {
        std::vector<std::string> out;
        for (Component* c : t->componentsOf(classInfoOf<Probe>())) out.push_back(static_cast<Probe*>(c)->label);
        return out;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "A1", "B", "K"}));
    // Takes the child A1 along, so two labels leave the list, and only once the frame has ended.
    t->destroy(t->find("A"));
    t.frames(1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"B", "K"}));
    t.writeScene("Next", R"({"objects": [{"name": "C", "components": [{"class": "Probe", "label": "C"}]}]})");
    t->loadScene("Next");
    t.frames(1);
    // K was created long before C, so the order is not that of creation: the loaded scene's
    // components come first.
    EXPECT_EQ(labels(), (std::vector<std::string>{"C", "K"})) << "the old scene's are gone, the kept one stays last";
}

}  // namespace
}  // namespace fl::test

using fl::test::Activator;
FLETCHER_COMPONENT(Activator)
