// Tweens and animation: a frame with many tweens running, and a rigged
// figure under a cross-fading clip player.
#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestRuntime.h"

namespace fl::bench {
namespace {

constexpr double kFrame = 1.0 / 60;

// 100 screen images and 100 scene objects, one tween each, on a mix of curves.
void BM_Frame200Tweens(benchmark::State& state) {
    test::TestRuntime t;
    t->addSubsystem(std::make_unique<tween::TweenSystem>());
    std::ostringstream s;
    s << R"({"objects": [)";
    for (int i = 0; i < 100; ++i) {
        if (i) s << ",";
        s << R"({"name": "img)" << i << R"(", "components": [{"class": "ScreenImage", "position": [0.1, 0.1, 1],
             "inset": [0, 0, 64, 64]}]}, {"name": "obj)" << i << R"(", "position": [)" << i << ", 0, 0]}";
    }
    s << "]}";
    t.loadScene(s.str());
    // Long enough that none lands while measured; restarted if one does.
    auto request = [&] {
        for (int i = 0; i < 100; ++i) {
            SceneObject* img = t->find("img" + std::to_string(i));
            SceneObject* obj = t->find("obj" + std::to_string(i));
            // Image i and object i share a curve, and the modulo keeps i within the number of
            // curves there are.
            const int curve = i % tween::kEaseCount;
            // Odd images move and even ones fade, 50 of each; the objects split into 34 moves, 33
            // scales and 33 turns.
            if (i % 2) tween::move(img, {{"x", 0.9}, {"y", 0.8}, {"time", 1e5}, {"easetype", curve}});
            else tween::fade(img, {{"alpha", 0}, {"time", 1e5}, {"easetype", curve}});
            switch (i % 3) {
                case 0: tween::move(obj, {{"y", 5}, {"time", 1e5}, {"easetype", curve}}); break;
                case 1: tween::scale(obj, {{"x", 2}, {"y", 2}, {"z", 2}, {"time", 1e5}, {"easetype", curve}}); break;
                default: tween::rotate(obj, {{"x", 90}, {"time", 1e5}, {"easetype", curve}}); break;
            }
        }
    };
    request();
    // Runs once so the requests are taken up before timing starts.
    t.frames(1);
    auto* system = t->subsystem<tween::TweenSystem>();
    for (auto _ : state) {
        t->frame(kFrame);
        // Both halves of the scene carry one tween per object, so a full load is 200. When the
        // count differs, the whole set is requested again with the clock stopped.
        if (system->size() != 200) {
            state.PauseTiming();
            request();
            state.ResumeTiming();
        }
    }
    state.counters["tweens"] = static_cast<double>(system->size());
    state.SetLabel("aim: <= 20 us a frame; 200 tweens running at once (whole runtime frame)");
}
BENCHMARK(BM_Frame200Tweens)->Unit(benchmark::kMicrosecond);

// A 16-bone figure: hips, spine, chest, neck, head and two arms and legs of
// three bones each, every bone keyed in position and rotation.
constexpr const char* kBones[] = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Chest",
    "Hips/Spine/Chest/Neck",
    "Hips/Spine/Chest/Neck/Head",
    "Hips/Spine/Chest/ArmL",
    "Hips/Spine/Chest/ArmL/ForeL",
    "Hips/Spine/Chest/ArmL/ForeL/HandL",
    "Hips/Spine/Chest/ArmR",
    "Hips/Spine/Chest/ArmR/ForeR",
    "Hips/Spine/Chest/ArmR/ForeR/HandR",
    "Hips/LegL",
    "Hips/LegL/ShinL",
    "Hips/LegL/ShinL/FootL",
    "Hips/LegR",
    "Hips/LegR/ShinR",
};
constexpr int kBoneCount = sizeof(kBones) / sizeof(kBones[0]);
// The label and the comment above speak of 16 bones; adding a path to the table stops the build
// here until they are looked at.
static_assert(kBoneCount == 16);

// Builds a one-second clip with two curves per bone, 32 in all. The swing grows along the table:
// with amplitude 10 the first bone peaks at 10 and the sixteenth at 160, while the y of each bone
// rises from 0.1 to 0.2 and returns. First and last keys are equal, so the loop closes without a
// jump.
std::string figureClip(float amplitude, const char* interpolation) {
    std::ostringstream s;
    s << R"({"wrap": "loop", "length": 1, "interpolation": ")" << interpolation << R"(", "curves": [)";
    for (int b = 0; b < kBoneCount; ++b) {
        if (b) s << ",";
        const float a = amplitude * static_cast<float>(b + 1);
        s << R"({"path": ")" << kBones[b] << R"(", "property": "rotation", "keys": [[0, 0, 0, 0], [0.25, )" << a
          << ", 0, 5], [0.5, 0, " << a << ", 0], [0.75, " << -a << ", 0, -5], [1, 0, 0, 0]]},"
          << R"({"path": ")" << kBones[b] << R"(", "property": "position", "keys": [[0, 0, 0.1, 0], [0.5, 0, )"
          << 0.1f + amplitude * 0.01f << ", 0], [1, 0, 0.1, 0]]}";
    }
    s << "]}";
    return s.str();
}

// Turns the flat path table into nested JSON in two passes: the loop links each bone to its parent
// by index, then write() walks down from the root.
std::string figureObject() {
    // Nested children from the paths above.
    struct Node {
        std::string name;
        std::vector<int> children;
    };
    std::vector<Node> nodes;
    std::vector<int> roots;
    auto nodeOf = [&](const std::string& path) {
        for (int i = 0; i < kBoneCount; ++i)
            if (path == kBones[i]) return i;
        return -1;
    };
    for (int i = 0; i < kBoneCount; ++i) {
        const std::string p = kBones[i];
        const auto slash = p.rfind('/');
        nodes.push_back({slash == std::string::npos ? p : p.substr(slash + 1), {}});
        // A parent must stand earlier in the table than its children, since nodes holds just the
        // entries read so far; Hips/LegL looks up Hips at index 0. A parent path that is not in
        // the table would give -1 and an index out of range.
        if (slash == std::string::npos) roots.push_back(i);
        else nodes[static_cast<size_t>(nodeOf(p.substr(0, slash)))].children.push_back(i);
    }
    // std::function gives the lambda a name it can call from its own body.
    std::function<std::string(int)> write = [&](int i) {
        std::string s = R"({"name": ")" + nodes[static_cast<size_t>(i)].name + R"(", "position": [0, 0.3, 0])";
        if (!nodes[static_cast<size_t>(i)].children.empty()) {
            s += R"(, "children": [)";
            bool first = true;
            for (int c : nodes[static_cast<size_t>(i)].children) {
                if (!first) s += ",";
                first = false;
                s += write(c);
            }
            s += "]";
        }
        return s + "}";
    };
    // Just the first root is written, so the table needs a single top bone. The clip names have to
    // match those the benchmark writes.
    return R"({"name": "Figure", "components": [{"class": "ClipPlayer", "clips": ["Walk", "Run"],
        "defaultClip": "Walk"}], "children": [)" + write(roots.front()) + "]}";
}

void BM_Figure16BonesCrossFading(benchmark::State& state) {
    test::TestRuntime t;
    t->addSubsystem(std::make_unique<anim::AnimationSystem>());
    t.write("clips", "Walk", figureClip(10, "smooth"));
    t.write("clips", "Run", figureClip(25, "linear"));
    t.loadScene(R"({"objects": [)" + figureObject() + "]}");
    auto* player = t->find("Figure")->getComponent<anim::ClipPlayer>();
    // A new 0.3 s fade every 12 frames (0.2 s): always two or three clips blending.
    int frame = 0;
    bool run = false;
    for (auto _ : state) {
        // run flips before the call, so the fade at frame 0 goes to Run and the one at frame 12
        // back to Walk.
        if (frame++ % 12 == 0) {
            run = !run;
            player->crossFade(run ? "Run" : "Walk");
        }
        t->frame(kFrame);
    }
    // A figure whose bones were never found would measure nothing.
    SceneObject* head = t->find("Figure/Hips/Spine/Chest/Neck/Head");
    // The head is the deepest bone of its chain, so a rotation there shows that nested paths were
    // resolved.
    if (!head || head->localRotation() == eulerDegrees(Vec3(0)) || player->weight("Walk") + player->weight("Run") <= 0)
        state.SkipWithError("the figure is not animated");
    state.SetLabel("aim: <= 15 us a frame; 16-bone figure, clip player always cross-fading (whole runtime frame)");
}
BENCHMARK(BM_Figure16BonesCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fl::bench
