#include "tests/game/PlayFixture.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Backend.h"
#include "app/Options.h"
#include "engine/anim/AnimStateMachine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/menus/MenuManager.h"
#include "game/shooting/GameController.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/ShotState.h"

namespace game {

void DirectorProbe::bind(fl::ClassBinder<DirectorProbe>& c) {
    // Starts after the shooting controller, as the director does.
    c.order(100);
    // Bound by name because load() sets this field through the scene's JSON.
    c.field("pauseOnLevelOne", &DirectorProbe::pauseOnLevelOne);
    c.op("LevelFail", &DirectorProbe::LevelFail);
}

// Only ever sets the pause, never lifts it. On level 2, in classic mode or during a help run,
// gamePaused keeps the value it had.
void DirectorProbe::started() {
    fl::Runtime& rt = runtime();
    if (pauseOnLevelOne && !menuState(rt).classicMode && levelState(rt).currentLevel == 1 && !levelState(rt).helprun)
        shotState(rt).gamePaused = true;
}

void DirectorProbe::LevelFail() { levelFails.push_back(runtime().time().time); }

namespace test {

// Takes events from the front up to the current frame and stops at the first later one, so they
// must be queued in frame order. An event whose frame has already passed is still delivered, not
// lost.
void ScriptedPointer::poll(uint64_t frame, fl::Pointer& p) {
    while (!events_.empty() && events_.front().frame <= frame) {
        // Copied, since pop_front would leave a reference dangling.
        const Event e = events_.front();
        events_.pop_front();
        p.position = e.at;
        if (e.kind == Down) {
            // A Down while already held gives no second press edge; Up below mirrors this for
            // release.
            if (!p.held) p.wentDown = true;
            p.held = true;
        } else if (e.kind == Up) {
            if (p.held) p.wentUp = true;
            p.held = false;
        }
    }
}

namespace {
// Two seconds of a quiet tone: long enough that "is it playing" means
// something in a test, short enough that an unlooped clip ends.
void writeClip(const std::filesystem::path& dir, const std::string& name) {
    // 8000 samples a second in one channel, times two seconds.
    std::vector<int16_t> samples(8000 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(2000 * std::sin(static_cast<double>(i) * 0.2));
    fl::audio::writeWav(dir / (name + ".wav"), samples, 8000, 1);
}
}  // namespace

Play::Play() {
    // The list is static and outlives a Play, so entries from an earlier test would otherwise be
    // counted here.
    DirectorProbe::levelFails.clear();
    fl::app::Options options;
    options.headless = true;
    fl::app::HeadlessBackend backend(60);
    fl::app::installSubsystems(rt(), options, backend);
    rt().setInput(&pointer_);
    const auto sounds = t_.contentDir() / "sounds";
    std::filesystem::create_directories(sounds);
    for (const char* clip : {"levelcomplete", "LEVELFAIL", "bowpull", "bowrelease", "arrowhit", "bottleburst",
                             "potburst", "bgloop", "beep", "menuloop"})
        writeClip(sounds, clip);
}

Play::~Play() {
    // Members are destroyed in reverse order, so pointer_ goes before t_. Without this the runtime
    // would hold a dangling pointer during its own teardown.
    rt().setInput(nullptr);
}

uint64_t Play::next() { return t_.rt().time().frameCount + 1; }

void Play::load(const std::string& scene, const std::string& extra, bool pauseOnLevelOne) {
    std::ifstream in(std::filesystem::path(FLETCHER_CONTENT_DIR) / "scenes" / (scene + ".json"));
    nlohmann::json d = nlohmann::json::parse(in);
    // The level roots carry the apple side (apples, character, hit handlers):
    // left out, so a shot arrow meets only the ground.
    auto& objects = d["objects"];
    // erase() returns the next element, so the iterator is advanced only when nothing was removed.
    for (auto it = objects.begin(); it != objects.end();) {
        const std::string name = it->value("name", "");
        // "Level" followed by digits alone: "Level12" goes, while "Level" and "LevelFailed" stay.
        const bool levelRoot = name.rfind("Level", 0) == 0 && name.size() > 5 &&
                               name.find_first_not_of("0123456789", 5) == std::string::npos;
        if (levelRoot || name == "appleHold") it = objects.erase(it);
        else ++it;
    }
    for (auto& o : d["objects"]) {
        if (o.value("name", "") != "GameManager") continue;
        // Replaces the whole component list, so nothing else on GameManager runs.
        o["components"] = nlohmann::json::array({{{"class", "DirectorProbe"}, {"pauseOnLevelOne", pauseOnLevelOne}}});
        o.erase("children");
    }
    if (!extra.empty())
        for (auto& o : nlohmann::json::parse("[" + extra + "]")) d["objects"].push_back(o);
    t_.writeScene(scene, d.dump());
    rt().loadSceneNow(scene);
    // Taken after the load, so played() leaves out whatever was logged before this point.
    eventsAtLoad_ = rt().events().events().size();
}

bool Play::until(const std::string& state, int limit) {
    // Checks before each frame, so no frame runs if the state is already reached. The check after
    // the loop covers the last frame.
    for (int i = 0; i < limit; ++i) {
        if (handState() == state) return true;
        frame();
    }
    return handState() == state;
}

bool Play::shoot(float x, float y) {
    down(x, y);
    frame();
    // On a timeout the pointer stays held; the caller must release it before drawing again.
    if (!until("bowShaking")) return false;
    up(x, y);
    frame();
    return true;
}

GameController& Play::gc() { return *shotState(rt()).controller; }
fl::anim::AnimStateMachine& Play::hand() { return *find("bowarrow1")->getComponent<fl::anim::AnimStateMachine>(); }
std::string Play::handState() { return hand().currentStateName(); }
fl::ScreenImage& Play::image(const std::string& name) { return *find(name)->getComponent<fl::ScreenImage>(); }
fl::ScreenText& Play::text(const std::string& name) { return *find(name)->getComponent<fl::ScreenText>(); }
fl::AudioSource& Play::source(const std::string& name) { return *find(name)->getComponent<fl::AudioSource>(); }

int soundsSince(fl::Runtime& rt, size_t from, const std::string& clip) {
    const auto& all = rt.events().events();
    int n = 0;
    for (size_t i = from; i < all.size(); ++i) n += all[i].kind == "sound" && all[i].name == clip;
    return n;
}

int Play::played(const std::string& clip) { return soundsSince(rt(), eventsAtLoad_, clip); }

std::vector<fl::SceneObject*> Play::flying() {
    std::vector<fl::SceneObject*> out;
    // Entries of arrows that no longer exist test false and are skipped.
    for (auto& h : shotState(rt()).Arrows)
        if (h) out.push_back(h.get());
    return out;
}

}  // namespace test
}  // namespace game

using game::DirectorProbe;
FLETCHER_COMPONENT(DirectorProbe)
