#include "game/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/ClassInfoOf.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/ui/OptionsPage.h"

namespace game {

namespace {
// Pages over the screen are drawn from this order up: while one shows, only
// its own buttons take the focus.
constexpr float kPageOrder = 50;
constexpr float kRingOrder = fl::ScreenImage::kOverLabels + 20;
constexpr int kSliderStep = 10;  // points a key press moves a slider

// The collider's box as the main camera shows it; none behind the camera.
std::optional<fl::Rect> onScreen(const fl::Camera& cam, const fl::Collider& c, int W, int H) {
    const fl::SceneObject& o = c.object();
    const fl::Vec3 half = c.size * 0.5f;
    const fl::Mat4 toWorld = o.localToWorld();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 8; ++k) {
        const fl::Vec3 local = c.center + fl::Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z);
        const fl::Vec3 s = cam.worldToScreenPoint(fl::Vec3(toWorld * fl::Vec4(local, 1)), W, H);
        if (!(s.z > 0)) return std::nullopt;
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return fl::Rect{x0, y0, x1 - x0, y1 - y0};
}

bool within(const fl::Rect& r, int W, int H) {
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return r.width > 0 && r.height > 0 && cx > 0 && cy > 0 && cx < static_cast<float>(W) && cy < static_cast<float>(H);
}

// Everything pressable on screen now: a page's buttons when a page shows,
// else the screen's buttons and its solid 3D boards.
std::vector<Focus::Target> targets(fl::Runtime& rt) {
    const int W = rt.screenWidth(), H = rt.screenHeight();
    std::vector<Focus::Target> flat, page;
    for (fl::Component* c : rt.componentsOf(fl::classInfoOf<fl::ScreenImage>())) {
        auto* image = static_cast<fl::ScreenImage*>(c);
        if (!image->pressable || !image->visible() || image->color.w <= 0.01f) continue;
        const fl::Rect r = image->screenRect();
        if (!within(r, W, H)) continue;
        (image->position.z >= kPageOrder ? page : flat).push_back({r, image});
    }
    if (!page.empty()) return page;
    if (const fl::Camera* cam = fl::Camera::main(rt))
        for (fl::Component* c : rt.componentsOf(fl::classInfoOf<fl::Collider>())) {
            auto* collider = static_cast<fl::Collider*>(c);
            if (!collider->isActiveAndEnabled() || collider->isTrigger || collider->shape != fl::ColliderShape::Box ||
                collider->object().getComponent<fl::RigidBody>())
                continue;
            if (auto r = onScreen(*cam, *collider, W, H); r && within(*r, W, H)) flat.push_back({*r, collider});
        }
    return flat;
}

fl::Vec2 centre(const fl::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

void Focus::bind(fl::ClassBinder<Focus>&) {}

std::optional<Focus::Target> Focus::current() const {
    for (const Target& t : targets(runtime()))
        if (t.what == focused_) return t;
    return std::nullopt;
}

void Focus::move(fl::Runtime& rt, Direction d) {
    fl::SceneObject* holder = rt.find(kObjectName);
    if (!holder) {
        holder = &rt.createObject(kObjectName);
        auto& focus = holder->addComponent<Focus>();
        auto& ring = holder->addComponent<fl::ScreenImage>();
        ring.texture = "ui_focus";
        ring.color = {0.5f, 0.5f, 0.5f, 0};
        focus.ring_ = &ring;
    }
    auto* focus = holder->getComponent<Focus>();
    // Sideways on a slider moves its level, not the focus.
    if ((d == Direction::Left || d == Direction::Right) && focus->current() &&
        OptionsPage::nudge(rt, focus->focused_, d == Direction::Left ? -kSliderStep : kSliderStep))
        return;
    const std::vector<Target> all = targets(rt);
    if (all.empty()) return;
    const std::optional<Target> now = focus->current();
    const fl::Vec2 from = now ? centre(now->rect)
                              : fl::Vec2{static_cast<float>(rt.screenWidth()) / 2, static_cast<float>(rt.screenHeight()) / 2};
    const fl::Vec2 way = d == Direction::Up ? fl::Vec2{0, 1} : d == Direction::Down ? fl::Vec2{0, -1}
                       : d == Direction::Left ? fl::Vec2{-1, 0} : fl::Vec2{1, 0};
    // The nearest that way within a quarter turn of it; failing that, the
    // nearest that way at all. With nothing focused, the nearest the middle.
    const Target* best = nullptr;
    for (const bool cone : {true, false}) {
        float bestScore = 1e30f;
        for (const Target& t : all) {
            if (now && t.what == now->what) continue;
            const fl::Vec2 to = centre(t.rect) - from;
            const float along = glm::dot(to, way), aside = std::abs(to.x * way.y - to.y * way.x);
            if (now && (along <= 1 || (cone && aside > along))) continue;
            const float score = now ? along + 2 * aside : glm::length(to);
            if (score < bestScore) bestScore = score, best = &t;
        }
        if (best || !now) break;
    }
    if (best) focus->focused_ = best->what;
}

std::optional<fl::Vec2> Focus::pressPoint(fl::Runtime& rt) {
    fl::SceneObject* holder = rt.find(kObjectName);
    auto* focus = holder ? holder->getComponent<Focus>() : nullptr;
    if (!focus) return std::nullopt;
    const auto now = focus->current();
    if (!now) return std::nullopt;
    return centre(now->rect);
}

// The ring follows what it marks (a board sliding in) and goes when that does.
void Focus::update() {
    if (!ring_) return;
    const auto now = current();
    if (!now) {
        ring_->color.w = 0;
        return;
    }
    const float grow = std::max(6.0f, 0.08f * std::min(now->rect.width, now->rect.height));
    ring_->position = {0, 0, kRingOrder};
    ring_->inset = {now->rect.x - grow, now->rect.y - grow, now->rect.width + 2 * grow, now->rect.height + 2 * grow};
    ring_->color = {0.5f, 0.5f, 0.5f, 0.5f};
}

}  // namespace game

using game::Focus;
FLETCHER_COMPONENT(Focus)
