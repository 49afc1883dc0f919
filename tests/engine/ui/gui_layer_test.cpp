// The GUI layer draws the labels of the components that have a GUI hook:
// the loaded scene's in scene order, then those that outlive scene loads;
// none of inactive, disabled or not yet started ones.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Gui.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {

// Overrides the gui hook where Silent below leaves it alone; that difference is what the hasGui
// checks at the end of the test compare.
class LabelMaker : public Component {
public:
    std::string words;
    static void bind(ClassBinder<LabelMaker>& c) { c.field("words", &LabelMaker::words); }
    void gui(Gui& gui) override { gui.label({0, 0, 10, 10}, words); }
};

class Silent : public Component {
public:
    static void bind(ClassBinder<Silent>&) {}
};

namespace {

// Keeps the texts in the order the layer holds them, so comparing the result checks the drawing
// order as well as which labels are there.
std::vector<std::string> drawn(const GuiLayer& layer) {
    std::vector<std::string> out;
    for (const auto& l : layer.gui().labels()) out.push_back(l.text);
    return out;
}

TEST(GuiLayerVisits, OnlyLiveGuiComponentsInSceneOrderWithTheLastingOnesLast) {
    TestRuntime t;
    t->addSubsystem(std::make_unique<GuiLayer>());
    const GuiLayer& layer = *t->subsystem<GuiLayer>();
    t.loadScene(R"({"objects": [
      {"name": "Keeper", "components": [{"class": "LabelMaker", "words": "kept"}]},
      {"name": "A", "components": [{"class": "Silent"}, {"class": "LabelMaker", "words": "a"}]},
      {"name": "Off", "active": false, "components": [{"class": "LabelMaker", "words": "off"}]},
      {"name": "B", "components": [{"class": "LabelMaker", "words": "b"}]}
    ]})");
    // Keeper stands first in the scene text but is expected last, so a layer that simply followed
    // the text's order would fail here.
    t->dontDestroyOnLoad(*t->find("Keeper"));
    t.frames(1);
    EXPECT_EQ(drawn(layer), (std::vector<std::string>{"a", "b", "kept"}));
    // One component leaves by being disabled while another joins by its object turning active. Off
    // has never run until now, so two frames pass before the labels are read, leaving it time to
    // start.
    t->find("B")->getComponent<LabelMaker>()->setEnabled(false);
    t->find("Off")->setActive(true);
    t.frames(2);
    EXPECT_EQ(drawn(layer), (std::vector<std::string>{"a", "off", "kept"}));
    EXPECT_FALSE(ClassRegistry::instance().find("Silent")->hasGui);
    EXPECT_TRUE(ClassRegistry::instance().find("LabelMaker")->hasGui);
}

}  // namespace
}  // namespace fl::test

using fl::test::LabelMaker;
using fl::test::Silent;
// Scene text names components by class, so both classes must be registered before the test can
// load its scene.
FLETCHER_COMPONENT(LabelMaker)
FLETCHER_COMPONENT(Silent)
