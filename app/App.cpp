#include "app/App.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "app/Backend.h"
#include "app/DataFolders.h"
#include "app/Dump.h"
#include "app/HeapSetup.h"
#include "app/autoplay/Autoplayer.h"
#include "app/AimByControls.h"
#include "app/DesktopHost.h"
#include "app/InputChain.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/KeyCommands.h"
#include "app/Options.h"
#include "app/RunLog.h"
#include "app/ScriptedPad.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/PageEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneTextures.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/ads/PrivacyOpen.h"
#include "game/menus/DesktopKeys.h"
#include "game/state/Options.h"
#include "engine/core/Threads.h"

namespace fl::app {

namespace {
// Set by SIGINT or SIGTERM in a headless run: the run ends as a frame limit
// ends it, with its dump written and the store closed. (A window gets the
// same signals from SDL as a quit event.)
volatile std::sig_atomic_t stopRequested = 0;
constexpr size_t kEventsKeptUndumped = 10000;
extern "C" void requestStop(int) { stopRequested = 1; }

std::unique_ptr<KeyValueStore> openStore(const Options& o) {
    if (o.save == ":memory:") return std::make_unique<MemoryStore>();
    const std::string path = o.save.empty() ? defaultProgressPath() : o.save;
    if (path.empty()) {
        log::warn("saved progress: no home folder to keep it in; progress will not be saved this run (--save FILE names one)");
        return std::make_unique<MemoryStore>();
    }
    return SqliteStore::open(path, [](const std::string& line) { log::warn(line); });
}

constexpr int64_t kHeadlessEpoch = 1798761600;  // 2027-01-01 00:00 UTC

void applySaved(KeyValueStore& store, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        int32_t number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (!value.empty() && ec == std::errc() && end == value.data() + value.size()) store.setInt(key, number);
        else store.setString(key, value);
    }
}

// The frames, until the frame limit, a quit, or a stop signal.
void runLoop(Runtime& rt, const Options& options, Backend& backend, std::optional<InputScript>& script,
             std::optional<InputRecorder>& recorder, TapInjector& taps, std::optional<ScriptedPad>& pad) {
    auto pressKey = [&](const std::string& key) {
        if (recorder) recorder->key(rt.time().frameCount + 1, key);
        applyKey(key, rt, backend, taps);
    };
    const uint64_t limit = options.frames ? static_cast<uint64_t>(*options.frames) : UINT64_MAX;
    std::string shownScene;
    while (rt.time().frameCount < limit && !rt.quitRequested() && !stopRequested) {
        const uint64_t next = rt.time().frameCount + 1;
        if (pad) pad->apply(next, *script);
        if (!backend.pump(rt)) break;
        const double dt = backend.nextFrameDuration();
        if (dt <= 0) continue;  // suspended
        for (const auto& key : backend.takeKeys()) pressKey(key);
        if (script) {
            if (auto device = script->deviceAt(next)) rt.pointer().device = *device;
            for (const auto& key : script->keysAt(next)) pressKey(key);
        }
        rt.frame(dt);
        backend.present(rt);
        if (rt.loadedSceneName() != shownScene) platform::tellPageSceneShown(shownScene = rt.loadedSceneName());
        // A result shared in this frame: its picture is the frame just drawn.
        if (auto* desktop = dynamic_cast<DesktopHost*>(&rt.host())) {
            if (auto text = desktop->takeShare()) shareResult(*text, rt, backend);
            for (const auto& [name, arg] : desktop->takeDisplayCalls()) {
                applyDisplayCall(name, arg, rt, backend);
                if (name == "quality") backend.rememberQuality(arg);
            }
        }
        if (script) {
            for (const auto& out : script->outputsAfter(rt.time().frameCount)) {
                if (out.kind == ScriptEvent::Dump) writeDump(rt, out.file);
                else if (!backend.screenshot(rt, out.file)) log::warn("screenshot ", out.file, ": not available in this run");
            }
        }
    }
}

}  // namespace

int run(const std::vector<std::string>& args) {
    // A closed pipe on stderr (a log reader gone) fails that write, nothing
    // more: the run goes on and its dump is still written.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    std::optional<InputScript> script;
    try {
        options = parseOptions(args);
        if (options.help) {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::printf("%s\n", versionLine().c_str());
            return 0;
        }
        if (!options.input.empty()) script = InputScript::load(options.input);
    } catch (const OptionError& e) {
        std::fprintf(stderr, "fletcher: %s\nTry 'fletcher --help' for the list of options.\n", e.message.c_str());
        return 2;
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "fletcher: %s\n", e.message.c_str());
        return 2;
    }
    // Checked before anything starts; set on the runtime's own once it exists.
    RunState checked;
    for (const auto& [key, value] : options.state) {
        const std::string why = RunStateRegistry::instance().set(checked, key, value);
        if (!why.empty()) {
            std::fprintf(stderr, "fletcher: --state %s=%s: %s\n", key.c_str(), value.c_str(), why.c_str());
            return 2;
        }
    }

    // Before the first worker thread; huge pages serve the GL driver's start.
    setUpHeap(!options.headless);

    // Caught from here on, so a stop asked for while the store and the first
    // scene load still ends the run cleanly (at frame 0) instead of killing it.
    if (options.headless) {
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
    }
    RunLog runLog(args);
    DataFolders data;
    try {
        data = findDataFolders(options.data);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "fletcher: %s\n", e.what());
        return 2;
    }
    Runtime rt(openStore(options), ContentPaths(data.roots));
    for (const auto& [key, value] : options.state) RunStateRegistry::instance().set(rt.runState(), key, value);
    // The event log is read only by dumps; without one it keeps a window.
    const bool dumped = !options.dump.empty() ||
                        (script && std::any_of(script->events().begin(), script->events().end(),
                                               [](const ScriptEvent& e) { return e.kind == ScriptEvent::Dump; }));
    if (!dumped) rt.events().keepLatest(kEventsKeptUndumped);
    rt.setScreenSize(options.screenWidth, options.screenHeight);
    applySaved(rt.store(), options.saved);

    // The first scene's file is read while the window opens.
    std::string first;
    try {
        rt.loadBuildList();
        first = !options.scene.empty() ? options.scene
                : rt.buildList().empty() ? std::string() : rt.buildList().front();
        if (first.empty()) throw LoadError("content/scenes/build.json: the build list is empty");
    } catch (const LoadError& e) {
        std::fprintf(stderr, "fletcher: %s\n", e.what());
        return 1;
    }
    // SDL's video start may fork a helper: it comes before the first worker thread.
    if (!options.headless) {
        if (const std::string why = platform::Window::missingDisplay(); !why.empty()) {
            std::fprintf(stderr, "fletcher: %s\n", why.c_str());
            return 2;
        }
        std::string videoError;
        platform::Window::startVideo(videoError);  // a failure is reported when the window is opened
    }
    // The first scene's objects are made on a worker while the window opens
    // and the GL driver loads, and the textures it shows are read; nothing
    // else makes objects until it is joined.
    struct BuiltAhead {
        std::unique_ptr<Scene> scene;
        std::map<std::string, render::TextureImage> textures;
    };
    std::future<BuiltAhead> building =
        std::async(kRunAhead, [&rt, &first, drawn = !options.headless] {
            BuiltAhead built{rt.buildSceneAhead(first), {}};
            if (drawn) built.textures = render::readShownTextures(*built.scene, rt.content());
            return built;
        });

    std::unique_ptr<Backend> backend;
    if (options.headless) {
        backend = std::make_unique<HeadlessBackend>(options.fps, script && script->usesPad());
        // A headless run dates things by its game time from a fixed day, so
        // that the same run writes the same progress.
        rt.setClock([&rt] { return kHeadlessEpoch + static_cast<int64_t>(rt.time().unscaledTime); });
    }
    else backend = makeWindowedBackend(options, rt);
    if (!backend) return 2;  // no window to be had: said in one line above
    // Opening the audio device may fork a sound server: no worker thread then.
    std::unique_ptr<Scene> firstScene;
    try {
        BuiltAhead built = building.get();
        firstScene = std::move(built.scene);
        if (auto* layer = rt.subsystem<render::RenderLayer>())
            if (auto renderer = layer->renderer()) renderer->useReadTextures(std::move(built.textures));
    } catch (const LoadError& e) {
        std::fprintf(stderr, "fletcher: %s\n", e.what());
        return 1;
    }
    installSubsystems(rt, options, *backend);
    game::options::applyVolumes(rt);  // the player's music and effects levels
    if (!options.renderScaleGiven) applyDisplayCall("quality", game::options::quality(rt), rt, *backend);
    rt.setHost(std::make_unique<DesktopHost>(rt.events(), !options.headless));
    rt.setSetting(game::ads::PrivacyOpen::kSetting,
                  options.privacyUrl.empty() ? "file://" + (data.docs / "privacy.html").string()
                                             : options.privacyUrl);
    // Scripted events and the built-in player act together; with neither,
    // the window's mouse and touch.
    std::optional<Autoplayer> autoplayer;
    if (!options.autoplay.empty())
        autoplayer.emplace(rt, options.autoplay == "miss" ? Autoplayer::Aim::Character : Autoplayer::Aim::Apples,
                           !options.frames);
    InputChain input;
    if (script) input.add(&*script);
    if (autoplayer) input.add(&*autoplayer);
    // A player's own controls: the pointer, and the keys and pads that aim as it does,
    // held as a script says or as the window's keys and pads are.
    Backend& controls = *backend;
    AimByControls aimByControls(
        [&](uint64_t frame) {
            if (!script) return controls.heldControls();
            return script->usesPad() ? platform::combined(script->heldAt(frame), controls.heldControls())
                                     : script->heldAt(frame);
        },
        [&rt] { return game::keys::playGoingOn(rt); },
        [&rt] { return Vec2(static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())); });
    if (!script && !autoplayer) input.add(backend->input());
    if (!autoplayer) input.add(&aimByControls);
    // Taps that keys ask for (Esc on a menu) come last, over the rest.
    TapInjector taps;
    input.add(&taps);
    // The run's input is always recorded: where --record says, else beside
    // the log, for a crash report.
    std::optional<InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder.emplace(input, options.record);
        if (!recorder->ok()) {
            std::fprintf(stderr, "fletcher: --record %s: cannot be written\n", options.record.c_str());
            return 2;
        }
        runLog.inputRecordedAt(options.record);
    } else if (!runLog.inputPath().empty()) {
        recorder.emplace(input, runLog.inputPath());
    }
    rt.setInput(recorder ? static_cast<InputSource*>(&*recorder) : &input);

    try {
        rt.loadBuiltScene(std::move(firstScene));
    } catch (const LoadError& e) {
        std::fprintf(stderr, "fletcher: %s\n", e.what());
        return 1;
    }

    // After the backend: it starts SDL's controllers, which the pad needs.
    std::optional<ScriptedPad> pad;
    if (script && script->usesPad()) pad.emplace();
    try {
        runLoop(rt, options, *backend, script, recorder, taps, pad);
    } catch (const std::exception& e) {
        runLog.reportFault(e.what());
        return 1;
    }

    if (!options.screenshot.empty() && !backend->screenshot(rt, options.screenshot))
        log::warn("screenshot ", options.screenshot, ": not available in this run");
    if (!options.dump.empty() && !writeDump(rt, options.dump)) return 1;
    // A recording asked for and cut short is a failed run, though it played.
    const bool recorded = !recorder || recorder->finish() || options.record.empty();
    backend->processEnding();
    return recorded ? 0 : 1;
}

}  // namespace fl::app
