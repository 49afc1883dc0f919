#include "app/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/camera/Camera.h"

namespace fl::app {

namespace {
constexpr float kPixelsToWorld = 0.005f;  // the controller's drag mapping
constexpr float kGravity = -9.81f;
constexpr float kSettled = 0.004f;        // aim error that counts as on target
constexpr float kMovingSettled = 0.03f;   // the same, for a target on the move
constexpr float kFollowLag = 9;           // frames the view's 1/10 follow trails a steady motion
constexpr int kMaxHoldFrames = 300;
constexpr int kEarlyLetGoFrame = 20;      // before the bow is fully drawn
constexpr double kQuitAfterResult = 3;
constexpr float kMargin = 4;
constexpr float kMissRadius = 0.15f;      // world units around a spot that missed
constexpr float kSteadySpeed = 1.5f;      // world units a second: slow enough to shoot at once
constexpr int kPatienceFrames = 150;      // then a moving target is shot with a lead

Vec2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool onScreen(const Rect& r, int w, int h) { return r.x + r.width > 0 && r.y + r.height > 0 && r.x < w && r.y < h; }
}  // namespace

void Autoplayer::tap(Pointer& pointer, const Vec2& at) {
    pointer.position = at;
    pointer.wentDown = true;
    pointer.held = true;
    tapPending_ = true;
}

bool Autoplayer::handleScreens(Pointer& pointer) {
    const int w = rt_.screenWidth(), h = rt_.screenHeight();
    // An advert card over the game takes every touch: close it as soon as it can be.
    if (view_.advertShowing()) {
        if (const auto close = view_.advertClose()) tap(pointer, centre(*close));
        return true;
    }
    // The first-level help holds play until it is touched.
    if (view_.paused()) {
        const auto help = view_.helpCard();
        if (help && onScreen(*help, w, h)) {
            tap(pointer, centre(*help));
            return true;
        }
    }
    // Classic mode's next button, once it has slid in and stopped.
    const auto next = view_.nextButton();
    if (next && next->x <= 0.8f && std::abs(next->x - next->restX) < 0.005f) {
        tap(pointer, centre(next->rect));
        return true;
    }
    return false;
}

const SceneObject* Autoplayer::chooseTarget() const {
    Camera* cam = Camera::main(rt_);
    if (!rt_.scene() || !cam) return nullptr;
    const int w = rt_.screenWidth(), h = rt_.screenHeight();
    const Vec3 eye = cam->object().position();
    const Vec3 look = cam->object().forward();
    const SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const SceneObject* o : aim_ == Aim::Apples ? view_.apples() : view_.chest()) {
        const Vec3 at = view_.aimPointOf(*o);
        const Vec3 s = cam->worldToScreenPoint(at, w, h);
        if (s.z <= 0) continue;  // behind
        // The apple nearest the line of sight first, as a person would take
        // it; one beyond the edge of a narrow screen comes after those in view
        // (the drag turns the view toward it).
        const bool inView = s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h;
        const Vec3 to = glm::normalize(at - eye);
        // Keep to the one being tracked: props that spawn in a stream would
        // otherwise swap places every frame.
        const float stay = o == target_ ? -0.02f : 0.0f;
        const float score = 1 - glm::dot(to, look) + (inView ? 0.0f : 1.0f) + stay;
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    return best;
}

std::optional<Vec3> Autoplayer::solveAim(const Vec3& target) const {
    const auto bow = view_.bow();
    if (!bow) return std::nullopt;
    const Quat toLocal = glm::inverse(bow->cameraRotation);
    const Vec3 arrLocal = toLocal * (bow->arrow - bow->cameraPosition);
    const Vec3 aimLocal = toLocal * (bow->aimObject - bow->cameraPosition);
    const Vec3 eye = bow->restEye;
    const float speed = bow->arrowSpeed;
    const float dt = static_cast<float>(GameTime::kFixedStep);

    Vec3 aim = target;
    for (int iteration = 0; iteration < 12; ++iteration) {
        if (glm::length(aim - eye) < 1e-3f) return std::nullopt;
        const Quat r = lookRotation(aim - eye);
        const Vec3 start = eye + r * arrLocal;
        const Vec3 dir = glm::normalize(eye + r * aimLocal - start);
        // Step the flight as the physics does: the bow's push and gravity in
        // the first step, then gravity alone.
        const Vec3 flat = glm::normalize(Vec3(dir.x, 0, dir.z));
        const float reach = glm::dot(target - start, flat);
        if (reach <= 0) return std::nullopt;
        Vec3 pos = start, vel = dir * speed;
        Vec3 hit = pos;
        for (int step = 0; step < 2000; ++step) {
            vel.y += kGravity * dt;
            const Vec3 next = pos + vel * dt;
            const float a = glm::dot(pos - start, flat), b = glm::dot(next - start, flat);
            if (b >= reach) {
                hit = pos + (next - pos) * ((reach - a) / std::max(b - a, 1e-6f));
                break;
            }
            pos = next;
            hit = pos;
        }
        const Vec3 miss = target - hit;
        if (glm::length(miss) < 1e-4f) break;
        // Turning the aim by d at its distance moves the hit by d scaled to the target's distance.
        aim += miss * (glm::length(aim - eye) / std::max(glm::length(target - eye), 1e-3f));
    }
    // The drag moves the aim point only across the view (y and z): put the
    // solved line of sight through the plane it moves in.
    if (bow->aimPoint) {
        const float across = bow->aimPoint->x - eye.x;
        const float along = aim.x - eye.x;
        if (std::abs(along) > 1e-3f && across * along > 0) aim = eye + (aim - eye) * (across / along);
    }
    return aim;
}

Vec3 Autoplayer::leadTarget(const SceneObject& target) {
    const Vec3 now = view_.aimPointOf(target);
    const float dt = std::max(rt_.time().deltaTime, 1e-4f);
    if (&target == target_ && haveLast_) {
        const Vec3 v = (now - lastTargetPos_) / dt;
        const Vec3 before = targetVelocity_;
        targetVelocity_ = targetVelocity_ * 0.5f + v * 0.5f;
        if (trackedFrames_ >= 2) targetAccel_ = targetAccel_ * 0.5f + ((targetVelocity_ - before) / dt) * 0.5f;
        ++trackedFrames_;
    } else {
        targetVelocity_ = targetAccel_ = Vec3(0);
        trackedFrames_ = 0;
    }
    target_ = &target;
    lastTargetPos_ = now;
    haveLast_ = true;
    // Lead a moving target by the arrow's time of flight; a swinging one
    // turns back, so its acceleration counts too.
    const auto bow = view_.bow();
    const float flight = bow ? glm::length(now - bow->cameraPosition) / std::max(bow->arrowSpeed, 1.0f) + 1.0f / 60 : 0;
    return now + targetVelocity_ * flight + targetAccel_ * (0.5f * flight * flight);
}

int Autoplayer::applesShot() const { return view_.hits(); }

bool Autoplayer::nearAMiss(const Vec3& at) const {
    return std::any_of(missedAt_.begin(), missedAt_.end(),
                       [&](const Vec3& m) { return glm::length(at - m) < kMissRadius; });
}

void Autoplayer::poll(uint64_t, Pointer& pointer) {
    const int w = rt_.screenWidth(), h = rt_.screenHeight();
    if (tapPending_) {
        pointer.wentUp = true;
        pointer.held = false;
        tapPending_ = false;
        return;
    }
    if (phase_ == Phase::Finished) {
        if (quitAfterResult_ && rt_.time().unscaledTime - finishedAt_ >= kQuitAfterResult) rt_.quit();
        return;
    }
    if (playLoad_ && rt_.sceneLoads() != playLoad_ && !view_.won()) {
        phase_ = Phase::Finished;  // the play scene it played is gone (retried, or left)
        finishedAt_ = rt_.time().unscaledTime;
        return;
    }
    if (view_.decided()) {
        if (pointer.held) {
            pointer.wentUp = true;
            pointer.held = false;
        }
        // A loss waits for its overlay; a win is decided once the result scene shows.
        if (view_.lost() || view_.won()) {
            phase_ = Phase::Finished;
            finishedAt_ = rt_.time().unscaledTime;
        }
        return;
    }
    if (!view_.playing()) return;
    if (!playLoad_) playLoad_ = rt_.sceneLoads();
    if (rt_.time().timeScale <= 0) return;

    switch (phase_) {
    case Phase::Waiting: {
        if (handleScreens(pointer)) return;
        // A tap on classic mode's next button also draws the bow, and a release
        // while the button shows leaves it drawn: the next stroke aims and looses.
        if (view_.paused() || !view_.arrowReady() || !(view_.handReady() || view_.handDrawn())) return;
        // Wait until classic mode's next button has been out of the way for a
        // while: a hit slides it in a frame after the apple bursts.
        if (const auto next = view_.nextButton(); next && next->x < 0.99f) {
            waitFrames_ = 30;
            return;
        }
        if (waitFrames_ > 0) {
            --waitFrames_;
            return;
        }
        const SceneObject* target = chooseTarget();
        if (!target) return;
        const auto aim = solveAim(leadTarget(*target));
        const auto bow = view_.bow();
        if (!aim || !bow) return;
        // Start where the whole drag fits on the screen.
        const Vec3 need = *aim - bow->smoothedAim;
        const float dx = need.z / (kPixelsToWorld * bow->dragSign), dy = need.y / kPixelsToWorld;
        pointer.position = {std::clamp(w / 2.0f - dx / 2, kMargin, w - kMargin),
                            std::clamp(h / 2.0f - dy / 2, kMargin, h - kMargin)};
        pointer.wentDown = true;
        pointer.held = true;
        heldFrames_ = 0;
        aimTarget_ = nullptr;
        phase_ = Phase::Drawing;
        return;
    }
    case Phase::Drawing: {
        ++heldFrames_;
        const SceneObject* target = chooseTarget();
        const auto aim = target ? solveAim(leadTarget(*target)) : std::nullopt;
        const auto bow = view_.bow();
        auto letGo = [&](Phase next) {
            pointer.wentUp = true;
            pointer.held = false;
            phase_ = next;
        };
        if (!aim || !bow) {
            // Its apple went out of sight (passed to the other hand): a drawn
            // bow waits for one to show again.
            if (bow && view_.handDrawn() && heldFrames_ < kMaxHoldFrames) return;
            letGo(Phase::Waiting);
            return;
        }
        // The view follows the drag a tenth of the way each frame: to keep a
        // moving aim on its mark, the drag runs ahead of it by the lag.
        Vec3 ahead = *aim;
        if (aimTarget_ == target) ahead += (*aim - lastAim_) * kFollowLag;
        lastAim_ = *aim;
        aimTarget_ = target;
        const Vec3 need = ahead - bow->smoothedAim;
        const Vec2 wanted = pointer.position + Vec2(need.z / (kPixelsToWorld * bow->dragSign), need.y / kPixelsToWorld);
        const Vec2 reached = {std::clamp(wanted.x, kMargin, w - kMargin), std::clamp(wanted.y, kMargin, h - kMargin)};
        pointer.position = reached;
        const bool cut = glm::length(wanted - reached) > 0.5f;
        const bool drawn = view_.handDrawn();
        if (cut && !drawn && heldFrames_ >= kEarlyLetGoFrame) {
            // The drag ran off the screen: let go before the bow is drawn (no
            // arrow leaves) and take the rest in a new stroke.
            letGo(Phase::Waiting);
            return;
        }
        // The aim trails a moving target a little; a jar is wider than that.
        const float tolerance = glm::length(targetVelocity_) > 0.05f ? kMovingSettled : kSettled;
        const bool settled = bow->aimPoint && glm::length(*bow->aimPoint - *aim) < tolerance &&
                             glm::length(bow->smoothedAim - ahead) < tolerance;
        // The bow stays drawn until classic mode's next button has gone.
        if (const auto next = view_.nextButton(); next && next->x <= 0.8f) return;
        // A swinging or sliding target is best taken as it slows at the end
        // of its swing, as a person would wait for it.
        const bool steady = glm::length(targetVelocity_) < kSteadySpeed || heldFrames_ >= kPatienceFrames;
        if ((drawn && settled && steady && !nearAMiss(view_.aimPointOf(*target))) || heldFrames_ >= kMaxHoldFrames) {
            loosedAt_ = view_.aimPointOf(*target);
            shotBeforeLoose_ = applesShot();
            letGo(Phase::Loosed);
            waitFrames_ = 0;
        }
        return;
    }
    case Phase::Loosed:
        // Wait for the next arrow, then look again.
        if (view_.arrowReady() && view_.handReady()) {
            if (applesShot() <= shotBeforeLoose_) missedAt_.push_back(loosedAt_);
            phase_ = Phase::Waiting;
            haveLast_ = false;
            waitFrames_ = 5;
        }
        return;
    case Phase::Finished:
        return;
    }
}

}  // namespace fl::app
