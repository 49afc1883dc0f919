// The windowed backend: an SDL2 window with OpenGL, the renderer, frame
// pacing (vsync, --fps-cap), suspension while minimised or unfocused, and
// the pointer from mouse and touch.
//
// FLETCHER_VSYNC=0 turns vsync off (benchmarks); FLETCHER_FRAME_STATS=1
// prints, when the run ends, the wall-clock times of the splash and of the
// first presented frame, the mean frame time, the last frame's meshes,
// triangles, draws and render scale, the main thread's CPU a frame, the
// 95th percentile of the frame intervals and the share over the frame
// budget (in all, and since the render scale last changed, with that
// frame), and the GL renderer, for scripts/bench.d. FLETCHER_LEAVE_OUT=
// shadow,sky,... leaves those passes out of every frame, to time each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/Backend.h"
#include "app/WindowSettings.h"
#include "game/state/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/UnixTime.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/DriverLeaks.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/Window.h"
#include "engine/platform/XdgDirs.h"
#include "engine/platform/WindowPicture.h"
#include "engine/render/GL.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/Renderer.h"
#include "engine/render/StartPicture.h"
#include "engine/core/Threads.h"

namespace fl::app {

namespace {

using Clock = std::chrono::steady_clock;

// The main thread's CPU seconds: a software renderer's vertex work and
// binning run there, so it bounds the frame however many cores raster.
double mainThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The q-quantile of the frame intervals (0 without any).
double percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0;
    const auto k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// The share of frame intervals longer than the budget (ms).
double overBudget(const std::vector<float>& v, double budget) {
    if (v.empty()) return 0;
    const auto over = std::count_if(v.begin(), v.end(), [budget](float ms) { return ms > budget; });
    return static_cast<double>(over) / static_cast<double>(v.size());
}

// The splash as read and fitted ahead, for a window of the size it expects.
struct Splash {
    render::TextureImage image;
    render::StartPicture fitted;
};

// The fitted picture as a window takes it: rows counted from the top.
platform::WindowPixels windowPixels(render::StartPicture fitted) {
    platform::WindowPixels p;
    if (!fitted.ok() || !fitted.bgra) return p;
    p.x = fitted.x;
    p.y = fitted.drawableHeight - fitted.y - fitted.height;
    p.width = fitted.width;
    p.height = fitted.height;
    p.bgrx = std::move(fitted.pixels);
    return p;
}

// On X a worker puts the splash on the window, fitted to the window as the
// server has it (to be finished before anything else draws there); elsewhere
// GL draws it here, and `shownAt` says when.
std::unique_ptr<platform::WindowPicture> startSplash(platform::Window& window, std::future<Splash> splash,
                                                     render::shaders::Dialect dialect, long long& shownAt) {
    if (!splash.valid()) return nullptr;
    auto pending = std::make_shared<std::future<Splash>>(std::move(splash));
    auto going = platform::WindowPicture::start(window.sdl(), [pending](int w, int h) {
        Splash s = pending->get();
        if (!s.fitted.fits(w, h)) s.fitted = render::fitStartPicture(s.image, w, h);
        return windowPixels(std::move(s.fitted));
    });
    if (going) return going;
    Splash s = pending->get();
    // Fitted again if the window came out another size (full screen on a
    // server with no window manager, a high-density display).
    auto [w, h] = render::firstDrawableSize();
    if (w <= 0 || h <= 0) {
        const auto g = window.geometry();
        w = g.drawableWidth;
        h = g.drawableHeight;
    }
    if (!s.fitted.fits(w, h) || s.fitted.bgra != (dialect == render::shaders::Dialect::Desktop330))
        s.fitted = render::fitStartPicture(s.image, w, h, dialect);
    if (render::showStartPicture(s.fitted)) {
        window.swap();
        shownAt = unixNowNs();
    }
    return nullptr;
}

bool envFlag(const char* name, bool fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strcmp(v, "0") != 0;
}

class WindowedBackend : public Backend {
public:
    WindowedBackend(std::unique_ptr<platform::Window> window, std::shared_ptr<render::Renderer> renderer, int fpsCap,
                    double fixedFrame, bool scripted)
        : window_(std::move(window)), renderer_(std::move(renderer)), fpsCap_(fpsCap), fixedFrame_(fixedFrame),
          stats_(envFlag("FLETCHER_FRAME_STATS", false)), scripted_(scripted) {
        geometry_ = window_->geometry();
    }

    // A fixed render scale, or one that follows the frame budget (the cap's,
    // else 60 frames a second).
    void useRenderScale(float scale, bool automatic) {
        renderer_->setRenderScale(automatic ? 1.0f : scale);
        renderer_->setSmoothEdges(smoothChosen_);
        if (automatic) {
            governor_.emplace(frameBudget());
            governor_->offerSmoothing(smoothChosen_);
        } else {
            governor_.reset();
        }
    }
    void setRenderQuality(float scale, bool automatic) override { useRenderScale(scale, automatic); }
    // Smoothed edges as chosen; a governor may give them up for the budget.
    void smoothEdges(bool on) {
        smoothChosen_ = on;
        renderer_->setSmoothEdges(on);
        if (governor_) governor_->offerSmoothing(on);
    }

    // When the splash reached the window (frame stats), if it did.
    void splashShownAt(long long unixNs) { splashUnixNs_ = unixNs; }

    // The window's place is remembered at the end of a player's run; a
    // scripted run, or one told its size or mode, leaves the memory alone.
    // A quality chosen is remembered at once, by any run but a scripted one.
    void rememberPlacementIn(std::string path) { settingsPath_ = std::move(path); }
    void rememberQualityIn(std::string path, std::optional<std::string> now) {
        qualityPath_ = std::move(path);
        quality_ = std::move(now);
    }
    void rememberQuality(const std::string& quality) override {
        if (qualityPath_.empty() || !isQuality(quality)) return;
        quality_ = quality;
        WindowSettings kept = loadWindowSettings(qualityPath_);
        kept.quality = quality;
        saveWindowSettings(qualityPath_, kept);
    }

    ~WindowedBackend() override {
        if (!settingsPath_.empty()) {
            const auto p = window_->windowedPlacement();
            saveWindowSettings(settingsPath_, {p.x, p.y, p.width, p.height, window_->fullscreen(), quality_});
        }
        if (stats_ && frames_ > 0) {
            const double measured = frames_ > 10 ? std::chrono::duration<double>(lastPresent_ - tenth_).count() : 0;
            const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            std::fprintf(stderr, "gl-renderer %s\n", gl ? gl : "?");
            std::fprintf(stderr,
                         "frame-stats first-frame-unix-ns %lld frames %llu mean-ms %.3f meshes %d render-scale %.3f "
                         "triangles %ld splash-unix-ns %lld draws %d main-cpu-ms %.3f p95-ms %.3f over-budget %.4f "
                         "scale-since-frame %llu over-budget-since %.4f\n",
                         static_cast<long long>(firstFrameUnixNs_), static_cast<unsigned long long>(frames_),
                         frames_ > 10 ? measured * 1000.0 / static_cast<double>(frames_ - 10) : 0.0,
                         renderer_->stats().meshes, renderer_->renderScale(), renderer_->stats().triangles,
                         splashUnixNs_, renderer_->stats().drawCalls,
                         frames_ > 10 ? (lastCpu_ - tenthCpu_) * 1000.0 / static_cast<double>(frames_ - 10) : 0.0,
                         percentile(intervals_, 0.95), overBudget(intervals_, frameBudget() * 1000.0),
                         static_cast<unsigned long long>(lastScaleChange_), overBudgetSince(lastScaleChange_));
        }
        if (processEnding_) {
            // Tearing software GL's context down takes a quit about 10 ms of
            // freeing; the system frees it all at once as the process ends.
            // Held from a static, so leak checks count it as reachable.
            static auto* leftToTheSystem = new std::pair<std::shared_ptr<render::Renderer>,
                                                         std::unique_ptr<platform::Window>>();
            *leftToTheSystem = {std::move(renderer_), std::move(window_)};
            return;
        }
        renderer_.reset();  // GL objects go while the context is current
        window_.reset();
    }
    void processEnding() override { processEnding_ = true; }

    bool pump(Runtime& rt) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                windowEvent(rt, e.window.event);
                break;
            case SDL_KEYDOWN: {
                // A key the game knows makes the keyboard the device that hints name.
                const bool pressed = !e.key.repeat && keyDown(e.key.keysym.sym);
                if (holdKey(e.key.keysym.sym, true) || pressed) rt.pointer().device = InputDevice::Keys;
                break;
            }
            case SDL_KEYUP:
                holdKey(e.key.keysym.sym, false);
                break;
            default:
                if (platform::Gamepads::isPadEvent(e)) {
                    if (auto key = gamepads_.handle(e, rt.pointer())) keys_.push_back(*key);
                } else {
                    pointer_.handle(e, geometry_);
                }
                break;
            }
        }
        return true;
    }

    double nextFrameDuration() override {
        if (minimised_ || unfocused_) {
            // A minimised or unfocused game stands still: nothing advances.
            // Sleep until the window system says something.
            platform::waitWhilePaused(500);
            resumed_ = true;
            return 0;
        }
        Clock::time_point now = Clock::now();
        if (fpsCap_ > 0 && started_) {
            const auto due = lastFrame_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fpsCap_));
            if (now < due) {
                std::this_thread::sleep_until(due);
                now = Clock::now();
            }
        }
        double dt = 1.0 / 60;
        if (started_ && !resumed_) dt = std::chrono::duration<double>(now - lastFrame_).count();
        started_ = true;
        resumed_ = false;
        lastFrame_ = now;
        // A fixed frame (--fps) makes a windowed run replay exactly as a headless one.
        if (fixedFrame_ > 0) return fixedFrame_;
        // A stall (a slow load, a debugger) must not fling the game forward.
        return std::clamp(dt, 1e-4, 0.1);
    }

    void present(Runtime& rt) override {
        renderer_->present(geometry_.drawableWidth, geometry_.drawableHeight);
        if (std::exchange(freezeAfterFrame_, false)) unfocused_ = true;
        double cost = 0;
        if (governor_) {
            // The frame's whole cost, the drawing finished, before the wait for the display.
            glFinish();
            cost = std::chrono::duration<double>(Clock::now() - lastFrame_).count();
        }
        window_->swap();
        const Clock::time_point previous = lastPresent_;
        lastPresent_ = Clock::now();
        if (stats_ && frames_ >= 10)
            intervals_.push_back(std::chrono::duration<float, std::milli>(lastPresent_ - previous).count());
        if (governor_) {
            // Without vsync the swap is only the copy to the screen, which
            // the frame pays for too (a large one on a software renderer).
            if (!window_->swapWaitsForDisplay()) cost = std::chrono::duration<double>(lastPresent_ - lastFrame_).count();
            const float scale = governor_->frameCost(cost);
            const bool smooth = smoothChosen_ && governor_->smoothing();
            if (scale != renderer_->renderScale() || smooth != renderer_->smoothEdges()) lastScaleChange_ = frames_ + 1;
            renderer_->setRenderScale(scale);
            renderer_->setSmoothEdges(smooth);
        }
        if (++frames_ == 1)
            firstFrameUnixNs_ = unixNowNs();
        if (!stats_) return;
        if (frames_ == 10) tenth_ = lastPresent_, tenthCpu_ = mainThreadCpu();
        lastCpu_ = mainThreadCpu();
    }

    bool screenshot(Runtime& rt, const std::string& path) override {
        // The window's pixels are not read back: the same frame is drawn
        // again offscreen.
        if (renderer_->drawsToWindow()) renderer_->renderOffscreen(rt);
        if (!renderer_->writeScreenshot(path)) return false;
        log::info("screenshot ", path);
        return true;
    }

    InputSource* input() override { return &pointer_; }

    // The share of frames over the budget since the scale last changed
    // (intervals are kept from the tenth frame on).
    double overBudgetSince(uint64_t frame) const {
        const size_t from = frame > 10 ? std::min<size_t>(frame - 10, intervals_.size()) : 0;
        return overBudget(std::vector<float>(intervals_.begin() + static_cast<std::ptrdiff_t>(from), intervals_.end()),
                          frameBudget() * 1000.0);
    }

    std::vector<std::string> takeKeys() override { return std::exchange(keys_, {}); }

    void toggleFullscreen(Runtime& rt) override {
        window_->setFullscreen(!window_->fullscreen());
        resized(rt);
        tellFullscreen(rt);
    }

    // The options page shows what the window is.
    void tellFullscreen(Runtime& rt) { rt.setSetting(game::options::kFullscreenSetting, window_->fullscreen() ? "on" : "off"); }

    void resized(Runtime& rt) {
        geometry_ = window_->geometry();
        rt.setScreenSize(geometry_.drawableWidth, geometry_.drawableHeight);
        if (governor_) governor_->setFloor(render::RenderScaleGovernor::floorFor(geometry_.drawableHeight));
    }

private:
    // Seconds a frame may take: the cap's, else a 60 Hz display's.
    double frameBudget() const { return 1.0 / (fpsCap_ > 0 ? fpsCap_ : 60); }

    // The aiming keys as held now: from the key events themselves, so a
    // key let go while the window was away does not stay held.
    // True for an aiming key.
    bool holdKey(SDL_Keycode key, bool down) {
        switch (key) {
        case SDLK_LEFT: heldKeys_.left = down; return true;
        case SDLK_RIGHT: heldKeys_.right = down; return true;
        case SDLK_UP: heldKeys_.up = down; return true;
        case SDLK_DOWN: heldKeys_.down = down; return true;
        case SDLK_SPACE: heldKeys_.space = down; return true;
        default: return false;
        }
    }

public:
    platform::HeldControls heldControls() override {
        const platform::HeldControls keys{(heldKeys_.right ? 1.0f : 0.0f) - (heldKeys_.left ? 1.0f : 0.0f),
                                          (heldKeys_.up ? 1.0f : 0.0f) - (heldKeys_.down ? 1.0f : 0.0f), heldKeys_.space};
        return platform::combined(gamepads_.held(), keys);
    }

private:
    // True for a key the game knows.
    bool keyDown(SDL_Keycode key) {
        const char* name = nullptr;
        switch (key) {
        case SDLK_ESCAPE: name = "escape"; break;
        case SDLK_p: name = "p"; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: name = "enter"; break;
        case SDLK_UP: name = "up"; break;
        case SDLK_DOWN: name = "down"; break;
        case SDLK_LEFT: name = "left"; break;
        case SDLK_RIGHT: name = "right"; break;
        case SDLK_m: name = "m"; break;
        case SDLK_F11: name = "f11"; break;
        case SDLK_F12: name = "f12"; break;
        default: return false;
        }
        keys_.push_back(name);
        return true;
    }

    void windowEvent(Runtime& rt, Uint8 ev) {
        switch (ev) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            resized(rt);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // A scripted run never waits on the window system: on a display
            // without a window manager it could wait for ever.
            minimised_ = !scripted_;
            pointer_.release();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            heldKeys_ = {};
            // Play pauses with its pop-up (a key of its own, so a recording
            // replays it); the game stands still once that frame is drawn.
            if (!scripted_) {
                keys_.push_back("focusout");
                freezeAfterFrame_ = true;
            }
            pointer_.release();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = freezeAfterFrame_ = false;
            break;
        default:
            break;
        }
    }

    std::unique_ptr<platform::Window> window_;
    std::shared_ptr<render::Renderer> renderer_;
    platform::PointerInput pointer_;
    platform::Gamepads gamepads_;
    struct {
        bool left = false, right = false, up = false, down = false, space = false;
    } heldKeys_;
    platform::ScreenGeometry geometry_;
    int fpsCap_ = 0;
    std::optional<render::RenderScaleGovernor> governor_;
    double fixedFrame_ = 0;
    bool stats_ = false;
    bool scripted_ = false;
    std::string settingsPath_, qualityPath_;
    std::optional<std::string> quality_;  // the remembered choice, kept with the place
    std::vector<std::string> keys_;
    bool minimised_ = false, unfocused_ = false, freezeAfterFrame_ = false;
    bool started_ = false, resumed_ = false;
    bool processEnding_ = false;
    Clock::time_point lastFrame_, lastPresent_, tenth_;
    double tenthCpu_ = 0, lastCpu_ = 0;  // main-thread CPU at the tenth and the last present
    std::vector<float> intervals_;       // ms between presents after the tenth (frame stats only)
    uint64_t frames_ = 0;
    uint64_t lastScaleChange_ = 0;  // the frame drawn first at the scale (and smoothing) now
    bool smoothChosen_ = true;
    long long firstFrameUnixNs_ = 0;
    long long splashUnixNs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeWindowedBackend(const Options& options, Runtime& rt) {
    // A recorded run is a player's run: it pauses and waits as one; the
    // window memory is still left alone by it.
    const bool scripted = options.frames || !options.input.empty() || !options.autoplay.empty();
    const bool leavesMemory = scripted || !options.record.empty();
    const std::string settingsPath = windowSettingsPath();
    const WindowSettings remembered = loadWindowSettings(settingsPath);
    platform::WindowOptions wo;
    wo.width = options.screenGiven ? options.screenWidth : remembered.width.value_or(options.screenWidth);
    wo.height = options.screenGiven ? options.screenHeight : remembered.height.value_or(options.screenHeight);
    wo.fullscreen = options.fullscreenGiven ? options.fullscreen : remembered.fullscreen.value_or(options.fullscreen);
    if (!options.screenGiven) {
        // What was remembered, or the first run's size, fits the displays of
        // now (a small screen gets a window it can show whole); a size asked
        // for on the command line is taken as it is.
        const platform::WindowPlace fitted =
            platform::fitToDisplays({remembered.x, remembered.y, wo.width, wo.height}, platform::Window::displays());
        wo.x = fitted.x;
        wo.y = fitted.y;
        wo.width = fitted.width;
        wo.height = fitted.height;
    }
    wo.vsync = envFlag("FLETCHER_VSYNC", true);
    // Smoothed edges (off only to measure what they cost) draw the 3D view
    // into a picture of its own: the window then needs no depth buffer.
    const bool smooth = envFlag("FLETCHER_SMOOTH_EDGES", true);
    // A run that starts on the auto render scale may give smoothing up,
    // and then draws straight into the window: it keeps a depth buffer.
    wo.depth = !smooth || options.renderScaleAuto || remembered.quality.value_or("") == "auto";
    const auto dialect = wo.gles ? render::shaders::Dialect::ES300 : render::shaders::Dialect::Desktop330;
    // The splash is read, and fitted to the window it expects, while the
    // window and its GL driver start.
    std::future<Splash> splash;
    if (auto path = rt.content().find("textures", "splash", ".png")) {
        // With no thread to be had, it is read when the window is open.
        splash = std::async(kRunAhead, [file = *path, w = wo.width, h = wo.height, dialect] {
            Splash s{render::readTextureImage(file, false), {}};
            s.fitted = render::fitStartPicture(s.image, w, h, dialect);
            return s;
        });
    }
    std::string error;
    auto window = platform::Window::open(wo, error);
    if (!window) {
        log::error("no window: ", error, "; run with --headless");
        return nullptr;
    }
    if (auto icon = rt.content().find("icons", "fletcher-64", ".png")) {
        const render::TextureImage picture = render::readTextureImage(*icon, false);
        if (picture.ok()) window->setIcon(picture.width, picture.height, picture.rgba.data());
    }
    // Something on the window at once: the splash, while the shaders build.
    long long splashAt = 0;
    auto splashGoingOn = startSplash(*window, std::move(splash), dialect, splashAt);
    auto renderer = std::make_shared<render::Renderer>();
    renderer->keepProgramsIn(platform::xdgPath("XDG_CACHE_HOME", ".cache", "fletcher/programs"));
    const bool rendererReady = renderer->init(error, dialect);
    // Its worker ends here, before the first frame can draw over the picture
    // and before the audio device opens (which may fork a sound server).
    if (splashGoingOn) splashAt = splashGoingOn->finish();
    if (!rendererReady) {
        log::error("renderer: ", error);
        return nullptr;
    }
    platform::keepDriverLibrariesLoaded();
    if (!renderer->drawToWindow(true) && !smooth)
        log::info("the window has no depth buffer; the 3D view is drawn offscreen and copied");
    if (const char* passes = std::getenv("FLETCHER_LEAVE_OUT"); passes && *passes) {
        unsigned leftOut = 0;
        if (render::Renderer::parsePasses(passes, leftOut)) renderer->leaveOut(leftOut);
        else log::warn("FLETCHER_LEAVE_OUT: \"", passes, "\" names a pass there is not (shadow, opaque, sky, "
                       "transparent, sprites, copy, overlay)");
    }
    rt.addSubsystem(std::make_unique<render::RenderLayer>(renderer));
    auto backend = std::make_unique<WindowedBackend>(std::move(window), std::move(renderer), options.fpsCap,
                                                     options.fpsGiven ? 1.0 / options.fps : 0.0, scripted);
    backend->useRenderScale(options.renderScale, options.renderScaleAuto);
    backend->smoothEdges(smooth);
    backend->splashShownAt(splashAt);
    backend->resized(rt);
    backend->tellFullscreen(rt);
    if (remembered.quality) rt.setSetting(game::options::kQualitySetting, *remembered.quality);
    if (!leavesMemory && !options.screenGiven && !options.fullscreenGiven) backend->rememberPlacementIn(settingsPath);
    if (!leavesMemory) backend->rememberQualityIn(settingsPath, remembered.quality);
    return backend;
}

}  // namespace fl::app
