#pragma once
// A small apple scene for the level director: its screen images, three level
// roots, both themes, the overlays, and classic mode's objects, over a
// runtime with tweens, with taps fed through the pointer.
#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Pointer.h"
#include "engine/core/Runtime.h"
#include "tests/support/TestRuntime.h"

namespace game::test {

// Presses and releases at given pixels, one frame apart.
class Taps : public fl::InputSource {
public:
    void tapAt(fl::Vec2 at) { queue_.push_back(at); }
    void poll(uint64_t, fl::Pointer& p) override;

private:
    std::deque<fl::Vec2> queue_;
    bool down_ = false;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the scene at a saved level, in classic mode or not.
    void start(int level, bool classic = false);
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
    void tap(const char* imageObject);  // a tap in the middle of that object's screen image
    int count(const std::string& kind, const std::string& name);
    fl::SceneObject* find(const char* name) { return t->find(name); }

    fl::test::TestRuntime t;
    Taps taps;
};

}  // namespace game::test
