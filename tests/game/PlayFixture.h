#pragma once
// A play scene in process, with every runtime layer the app installs in a
// headless run, a pointer the test drives frame by frame, and a stand-in
// director on "GameManager" so shooting tests do not depend on the real one.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestRuntime.h"

namespace fl::anim {
class AnimStateMachine;
}
namespace fl {
class AudioSource;
class ScreenImage;
class ScreenText;
}  // namespace fl

namespace game {
class GameController;

// Stands where the level director stands: receives "LevelFail" (with the
// game time it came at) and, like the director, holds play with
// GameController.gamePaused on level 1 of the numbered levels.
class DirectorProbe : public fl::Component {
public:
    static inline std::vector<double> levelFails;  // game time of each "LevelFail"
    bool pauseOnLevelOne = true;

    static void bind(fl::ClassBinder<DirectorProbe>& c);
    void started() override;
    void LevelFail();
};

namespace test {

// Pointer events queued for given frames; the pointer keeps its state between.
class ScriptedPointer : public fl::InputSource {
public:
    enum Kind { Down, Move, Up };
    struct Event {
        uint64_t frame;
        Kind kind;
        fl::Vec2 at;
    };
    void add(uint64_t frame, Kind kind, fl::Vec2 at) { events_.push_back({frame, kind, at}); }
    void poll(uint64_t frame, fl::Pointer& pointer) override;

private:
    std::deque<Event> events_;
};

// How many times the clip started in the run's events from index `from` on.
int soundsSince(fl::Runtime& rt, size_t from, const std::string& clip);

class Play {
public:
    // A fresh run: every run-state field back to its initial value.
    Play();
    ~Play();

    fl::Runtime& rt() { return t_.rt(); }
    fl::test::TestRuntime& t() { return t_; }

    // Loads one of the game's play scenes with its "GameManager" object
    // carrying a DirectorProbe instead of the director. `extra` objects (JSON
    // text, comma-separated) join the scene.
    void load(const std::string& scene, const std::string& extra = "", bool pauseOnLevelOne = true);

    // Pointer events in the next frame that runs.
    void down(float x, float y) { pointer_.add(next(), ScriptedPointer::Down, {x, y}); }
    void move(float x, float y) { pointer_.add(next(), ScriptedPointer::Move, {x, y}); }
    void up(float x, float y) { pointer_.add(next(), ScriptedPointer::Up, {x, y}); }
    void frames(int n) { t_.frames(n, 1.0 / 60); }
    void frame() { frames(1); }
    // Frames until the bow hand reaches the state (at most `limit`); false if it never does.
    bool until(const std::string& handState, int limit = 400);
    // Draws at (x, y) and looses once the bow is fully drawn.
    bool shoot(float x = 640, float y = 360);

    GameController& gc();
    fl::anim::AnimStateMachine& hand();
    std::string handState();
    fl::SceneObject* find(const std::string& name) { return rt().find(name); }
    fl::ScreenImage& image(const std::string& name);
    fl::ScreenText& text(const std::string& name);
    fl::AudioSource& source(const std::string& name);
    // How many times the clip started since the scene loaded.
    int played(const std::string& clip);
    std::vector<fl::SceneObject*> flying();  // live "arr(Clone)" objects

private:
    uint64_t next();
    fl::test::TestRuntime t_;
    ScriptedPointer pointer_;
    size_t eventsAtLoad_ = 0;
};

}  // namespace test
}  // namespace game
