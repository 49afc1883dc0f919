// Runtime core: frame loop, named messages, lookups, scene loading.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/TestRuntime.h"

namespace fl::bench {
namespace {

// A minimal component for the scenes below: update() gives the frame loop one small piece of work
// per object, and hit() is the operation that the message benchmark calls by name.
class Spinner : public Component {
public:
    float angle = 0;
    int32_t hits = 0;
    static void bind(ClassBinder<Spinner>& c) {
        c.field("angle", &Spinner::angle);
        c.op("hit", &Spinner::hit);
    }
    void update() override { angle += 90.0f * runtime().time().deltaTime; }
    void hit() { ++hits; }
};

}  // namespace
}  // namespace fl::bench

using fl::bench::Spinner;
FLETCHER_COMPONENT(Spinner)

namespace fl::bench {
namespace {

// Writes a scene as JSON text. Object 27 is named obj27, tagged t7 and placed at x = 27; with
// components it also carries a Spinner whose angle starts at 27.
std::string sceneWithObjects(int count, bool components) {
    std::ostringstream s;
    s << R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i) s << ",";
        s << R"({"name": "obj)" << i << R"(", "tag": "t)" << (i % 10) << R"(", "position": [)" << i << ", 0, 1]";
        if (components) s << R"(, "components": [{"class": "Spinner", "angle": )" << i << "}]";
        s << "}";
    }
    s << "]}";
    return s.str();
}

void BM_FrameWith1000UpdatingComponents(benchmark::State& state) {
    test::TestRuntime t;
    t.loadScene(sceneWithObjects(1000, true));
    // One frame ahead of the loop keeps one-time work of the first frame out of the timing.
    t.frames(1);
    for (auto _ : state) t->frame(1.0 / 60);
    state.SetLabel("aim: <= 25 us a frame; 1,000 active objects, each with an updating component");
}
BENCHMARK(BM_FrameWith1000UpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_NamedMessage(benchmark::State& state) {
    test::TestRuntime t;
    t.loadScene(sceneWithObjects(1000, true));
    for (auto _ : state) benchmark::DoNotOptimize(t->sendMessage("obj777", "hit"));
    state.SetLabel("aim: <= 150 ns; find by name among 1,000 objects and call by operation name");
}
BENCHMARK(BM_NamedMessage);

void BM_LookupByName(benchmark::State& state) {
    test::TestRuntime t;
    t.loadScene(sceneWithObjects(2000, false));
    int i = 0;
    const std::string names[] = {"obj3", "obj1999", "obj1000", "missing"};
    // The mask cycles through the four names, so one lookup in four is a miss; it works because
    // four is a power of two.
    for (auto _ : state) benchmark::DoNotOptimize(t->find(names[i++ & 3]));
    state.SetLabel("2,000 objects; indexed");
}
BENCHMARK(BM_LookupByName);

void BM_LookupByTag(benchmark::State& state) {
    test::TestRuntime t;
    t.loadScene(sceneWithObjects(2000, false));
    // With i % 10 as the tag number, t7 sits on 200 of the 2,000 objects, beginning with obj7.
    for (auto _ : state) benchmark::DoNotOptimize(t->findWithTag("t7"));
    state.SetLabel("2,000 objects in 10 tags; indexed");
}
BENCHMARK(BM_LookupByTag);

void BM_Load2000ObjectScene(benchmark::State& state) {
    test::TestRuntime t;
    // The text is built and stored once, so the loop times loading alone.
    t.writeScene("Big", sceneWithObjects(2000, true));
    for (auto _ : state) t->loadSceneNow("Big");
    state.SetLabel("aim: <= 30 ms; parse, build and create 2,000 objects with a component each");
}
BENCHMARK(BM_Load2000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fl::bench

#include "app/InputScript.h"

namespace fl::bench {
namespace {

// One frame's look into a long input file (two million events): the events
// of a frame are found by frame, so the cost does not grow with the file.
void BM_InputScriptFrameOfALongFile(benchmark::State& state) {
    std::string text;
    // A six-digit frame number takes 34 bytes over its two lines, so the text stays under 34
    // million and the string does not reallocate as it grows.
    text.reserve(40'000'000);
    for (int f = 1; f <= 1'000'000; ++f) {
        const std::string frame = std::to_string(f);
        text += frame + " down 10 20\n" + frame + " up 10 20\n";
    }
    auto script = app::InputScript::parse(text, "long");
    Pointer pointer;
    // Starting halfway leaves about a million events before the first frame asked for, so a search
    // from the start of the file would show up in the time.
    uint64_t frame = 500'000;
    for (auto _ : state) {
        script.poll(frame, pointer);
        benchmark::DoNotOptimize(script.outputsAfter(frame));
        ++frame;
    }
    state.SetLabel("aim: under 2 µs a frame at any length");
}
BENCHMARK(BM_InputScriptFrameOfALongFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fl::bench
