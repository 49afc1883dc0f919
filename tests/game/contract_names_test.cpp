// Scene files, messages and run-state keys know some classes by names that
// would mislead in C++: each contract name still makes the class it names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "game/apple/BurstingApple.h"
#include "game/apple/IgnoredEvents.h"
#include "game/menus/CameraSwitch.h"
#include "game/menus/NoBehaviour.h"

namespace game {
namespace {

template <class T>
bool is(fl::Component& c) {
    return dynamic_cast<T*>(&c) != nullptr;
}

TEST(ContractNames, EachNameMakesTheClassThatDoesWhatItSays) {
    struct Case {
        const char* contractName;
        std::function<bool(fl::Component&)> makes;
    };
    const Case cases[] = {
        {"TargetAimScriptMe", is<BurstingApple>}, {"testing", is<CameraSwitch>},     {"SubGM", is<IgnoredEvents>},
        {"testtt", is<NoBehaviour>},              {"LoadingSet", is<NoBehaviour>},   {"AnimControler", is<NoBehaviour>},
        {"gameEnum", is<NoBehaviour>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contractName);
        const fl::ClassInfo* info = fl::ClassRegistry::instance().find(c.contractName);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, c.contractName);
        const std::unique_ptr<fl::Component> made = info->create();
        EXPECT_TRUE(c.makes(*made));
    }
    // The operation keeps its name; the C++ says what it does.
    const fl::ClassInfo* controller = fl::ClassRegistry::instance().find("GameController");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->operations.count("checklevelfail"));
}

}  // namespace
}  // namespace game
