#pragma once
// One of the game's own scenes in process with the layers the screens and
// menus use (physics for presses on 3D objects, tweens, GUI labels), a
// pointer the test presses, and seconds of game time at 60 frames a second.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ScreenImage.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/TestRuntime.h"

namespace game::test {

class Screens {
public:
    Screens();
    fl::Runtime& rt() { return t_.rt(); }
    fl::test::TestRuntime& t() { return t_; }

    void load(const std::string& scene) { t_->loadSceneNow(scene); }
    void seconds(double s) { t_.frames(static_cast<int>(s * 60 + 0.5)); }
    fl::ScreenImage& image(const std::string& path);
    // Presses the centre of the image in the next frame and runs it.
    void press(const std::string& path);
    // Presses where the main camera shows the object.
    void pressObject(const std::string& path);
    void pressAt(const fl::Vec2& at);
    // Down at `from`, moved to `to` over a few frames, up there.
    void dragAt(const fl::Vec2& from, const fl::Vec2& to);
    std::vector<std::string> labelTexts();
    int hostCalls(const std::string& name);

private:
    fl::test::TestRuntime t_;
    ScriptedPointer pointer_;
};

}  // namespace game::test
