#include "game/shooting/AimGuide.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/shooting/GameController.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/Options.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/ShotState.h"

namespace game {

namespace {
constexpr float kDrawOrder = 5;  // over the 3D view, under the HUD's buttons and cards
const fl::Vec4 kUnlit{0.5f, 0.5f, 0.5f, 0.2f}, kLit{0.5f, 0.42f, 0.12f, 0.5f}, kFull{0.2f, 0.5f, 0.22f, 0.5f},
    kEarly{0.5f, 0.1f, 0.08f, 0.5f}, kShown{0.5f, 0.5f, 0.5f, 0.5f}, kArcColour{0.5f, 0.5f, 0.5f, 0.42f};

// Pixels for a length on a 720-pixel-high screen, at this screen's size.
float scaled(float pixels, const fl::Runtime& rt) {
    return pixels * std::max(0.6f, static_cast<float>(std::min(rt.screenWidth() * 9 / 16, rt.screenHeight())) / 720);
}
}  // namespace

void AimGuide::bind(fl::ClassBinder<AimGuide>& c) {
    // After the controller has turned the camera for this frame.
    c.order(100);
}

fl::ScreenImage& AimGuide::addImage(const char* name, const char* texture) {
    fl::SceneObject& o = runtime().createObject(name, &object());
    auto& image = o.addComponent<fl::ScreenImage>();
    image.texture = texture;
    image.color = {0.5f, 0.5f, 0.5f, 0};
    return image;
}

void AimGuide::started() {
    reticle_ = &addImage("AimReticle", "aim_reticle");
    landing_ = &runtime().createObject(kLandingName, &object());
    for (int i = 0; i < kRingDots; ++i) ring_.emplace_back(&addImage("AimRingDot", "aim_dot"));
    for (int i = 0; i < kArcDots; ++i) arc_.emplace_back(&addImage("AimArcDot", "aim_dot"));
}

bool AimGuide::guideOn() const {
    fl::Runtime& rt = runtime();
    if (const auto chosen = options::aimGuide(rt.store()); chosen != options::AimGuide::ByLevel)
        return chosen == options::AimGuide::On;
    const int level = levelState(rt).currentLevel;
    return rt.loadedSceneName() == scenes::kInGame && !menuState(rt).classicMode && level >= 1 &&
           level <= kGuidedLevels;
}

void AimGuide::hideAll() {
    if (reticle_) reticle_->color.w = 0;
    for (auto& d : ring_)
        if (d) d->color.w = 0;
    for (auto& d : arc_)
        if (d) d->color.w = 0;
}

void AimGuide::place(fl::ScreenImage& image, const fl::Vec2& at, float side, const fl::Vec4& color) {
    const fl::Runtime& rt = runtime();
    image.position = {at.x / static_cast<float>(rt.screenWidth()), at.y / static_cast<float>(rt.screenHeight()),
                      kDrawOrder};
    image.inset = {-side / 2, -side / 2, side, side};
    image.color = color;
}

void AimGuide::showRing(const fl::Vec2& centre, float progress, bool early) {
    const fl::Runtime& rt = runtime();
    const float radius = scaled(46, rt), side = scaled(11, rt);
    const int lit = early ? kRingDots : static_cast<int>(std::floor(progress * kRingDots + 1e-4f));
    for (int i = 0; i < kRingDots; ++i) {
        if (!ring_[i]) continue;
        // Clockwise from the top, as a clock's hand fills it.
        const float a = 1.5707963f - 6.2831853f * static_cast<float>(i) / kRingDots;
        const fl::Vec4 colour = early ? kEarly : i < lit ? (progress >= 1 ? kFull : kLit) : kUnlit;
        place(*ring_[i], centre + fl::Vec2{std::cos(a), std::sin(a)} * radius, side, colour);
    }
}

// Dots evenly along the path's length, and the mark where it ends; only
// what lies in front of the camera.
void AimGuide::showArc() {
    fl::Runtime& rt = runtime();
    fl::Camera* cam = fl::Camera::main(rt);
    if (!cam || path_.points.size() < 2) return;
    std::vector<float> along{0};
    for (size_t i = 1; i < path_.points.size(); ++i)
        along.push_back(along.back() + glm::length(path_.points[i] - path_.points[i - 1]));
    const float total = along.back();
    const int W = rt.screenWidth(), H = rt.screenHeight();
    const auto pointAt = [&](float s) {
        const size_t i = std::min(static_cast<size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin()),
                                  path_.points.size() - 1);
        const float span = along[i] - along[i - 1];
        const float t = span > 0 ? (s - along[i - 1]) / span : 0;
        return path_.points[i - 1] + (path_.points[i] - path_.points[i - 1]) * t;
    };
    for (int k = 0; k < kArcDots; ++k) {
        if (!arc_[k]) continue;
        // From a tenth of the way, so the dots start clear of the bow.
        const float s = total * (0.1f + 0.9f * static_cast<float>(k + 1) / (kArcDots + 1));
        const fl::Vec3 p = cam->worldToScreenPoint(pointAt(s), W, H);
        if (p.z <= 0) continue;
        place(*arc_[k], {p.x, p.y}, scaled(9, rt), kArcColour);
    }
    // The landing is marked by the reticle itself; its object keeps the point.
    if (landing_ && path_.end) landing_->setPosition(path_.end->point);
}

// Where the flight passes at the depth of the apple nearest the aim (the
// sight moves smoothly over him and onto it as the aim rises), or where it
// ends if that comes first; with no apple about, where it ends.
std::optional<fl::Vec3> AimGuide::sightPoint(const fl::Camera& cam) const {
    if (path_.points.size() < 2) return std::nullopt;
    const fl::Vec3 eye = cam.object().position(), ahead = cam.object().forward();
    const fl::Vec3 aimed = glm::normalize(path_.points.back() - path_.points.front());
    float depth = 0, best = -2;
    for (const auto& apple : shotState(runtime()).apples) {
        const fl::SceneObject* o = apple.get();
        if (!o || !o->activeInHierarchy()) continue;
        const fl::Vec3 to = o->position() - eye;
        const float d = glm::dot(to, ahead), along = glm::dot(glm::normalize(to), aimed);
        if (d > 1 && along > best) best = along, depth = d;
    }
    const fl::Vec3 end = path_.end ? path_.end->point : path_.points.back();
    if (depth <= 0 || glm::dot(end - eye, ahead) < depth) return end;
    for (size_t i = 1; i < path_.points.size(); ++i) {
        const float d0 = glm::dot(path_.points[i - 1] - eye, ahead), d1 = glm::dot(path_.points[i] - eye, ahead);
        if (d1 >= depth && d1 > d0) return glm::mix(path_.points[i - 1], path_.points[i], (depth - d0) / (d1 - d0));
    }
    return end;
}

void AimGuide::update() {
    fl::Runtime& rt = runtime();
    hideAll();
    path_ = {};
    GameController* gc = shotState(rt).controller.get();
    fl::Camera* cam = fl::Camera::main(rt);
    const bool running = !shotState(rt).gamePaused && rt.time().timeScale > 0;
    if (!gc || !cam || !running) {
        wasDrawing_ = false;
        return;
    }
    const float progress = gc->drawProgress();
    // Let go before full draw: nothing flew; the ring says why.
    if (wasDrawing_ && lastProgress_ < 1 && !gc->drawing()) flash_ = kEarlyFlash;
    wasDrawing_ = gc->drawing();
    lastProgress_ = progress;
    const auto launch = gc->launch();
    if (!launch || !gc->targetObject) return;
    const fl::Vec3 aim = cam->worldToScreenPoint(gc->targetObject->position(), rt.screenWidth(), rt.screenHeight());
    const fl::Vec2 centre{aim.x, aim.y};
    if (flash_ > 0) {
        flash_ -= rt.time().unscaledDeltaTime;
        if (!gc->drawing()) {
            showRing(flashAt_, 0, true);
            return;
        }
        flash_ = 0;
    }
    if (!gc->drawing() || aim.z <= 0) return;
    // With the guide on, the sight is honest: the reticle stands where the
    // arrow will strike (the arc's end), so a newcomer who puts it on the
    // apple bursts the apple. Without it the reticle marks the point the
    // arrow is loosed toward, and the drop is the player's to judge.
    fl::Vec2 sight = centre;
    if (guideOn())
        if (fl::PhysicsSystem* physics = fl::PhysicsSystem::of(rt)) {
            path_ = predictFlight(*physics, *launch);
            showArc();
            if (const std::optional<fl::Vec3> at = sightPoint(*cam)) {
                const fl::Vec3 p = cam->worldToScreenPoint(*at, rt.screenWidth(), rt.screenHeight());
                if (p.z > 0) sight = {p.x, p.y};
            }
        }
    flashAt_ = sight;
    if (reticle_) place(*reticle_, sight, scaled(54, rt), kShown);
    showRing(sight, progress, false);
}

}  // namespace game

using game::AimGuide;
FLETCHER_COMPONENT(AimGuide)
