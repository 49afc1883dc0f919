/*
 * Builds a runtime with physics, press, GUI and tween layers, then plays it through a scripted
 * pointer. Image and object paths are resolved to a screen point, which is queued as pointer
 * events for coming frames; the same call then runs those frames, so a test can check the outcome
 * at once. Lookups need a loaded scene, and an image that is not found throws.
 */
#include "tests/game/screens/ScreenFixture.h"

#include "engine/camera/Camera.h"
#include "engine/input/Presses.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tween.h"

namespace game::test {

Screens::Screens() {
    t_->addSubsystem(std::make_unique<fl::PhysicsSystem>());
    t_->addSubsystem(std::make_unique<fl::PressSystem>());  // presses on the 3D menus' boards
    t_->addSubsystem(std::make_unique<fl::GuiLayer>());
    t_->addSubsystem(std::make_unique<fl::tween::TweenSystem>());
    t_->loadBuildList();
    t_->setInput(&pointer_);
}

fl::ScreenImage& Screens::image(const std::string& path) {
    auto* img = t_->findComponent<fl::ScreenImage>(path);
    if (!img) throw std::runtime_error("no screen image at " + path);
    return *img;
}

void Screens::press(const std::string& path) {
    const fl::Rect r = image(path).screenRect();
    pressAt({r.x + r.width / 2, r.y + r.height / 2});
}

void Screens::pressObject(const std::string& path) {
    fl::SceneObject* o = t_->find(path);
    fl::Camera* cam = fl::Camera::main(t_.rt());
    if (!o || !cam) throw std::runtime_error("cannot see " + path);
    const fl::Vec3 s = cam->worldToScreenPoint(o->position(), t_->screenWidth(), t_->screenHeight());
    pressAt({s.x, s.y});
}

// Events are stamped with frame numbers, so they must lie ahead of the current one. At frame 10
// the press is queued for 11 and the release for 12, and two frames are run to use both up.
void Screens::pressAt(const fl::Vec2& at) {
    const uint64_t next = t_->time().frameCount + 1;
    pointer_.add(next, ScriptedPointer::Down, at);
    pointer_.add(next + 1, ScriptedPointer::Up, at);
    t_.frames(2);
}

// From frame 10: down at 11, moves at 12 to 16, up at 17, seven frames in all. The last move has a
// fraction of 5/5, so the pointer is already at the end point before it is released.
void Screens::dragAt(const fl::Vec2& from, const fl::Vec2& to) {
    const uint64_t next = t_->time().frameCount + 1;
    constexpr int kSteps = 5;
    pointer_.add(next, ScriptedPointer::Down, from);
    for (int k = 1; k <= kSteps; ++k)
        pointer_.add(next + k, ScriptedPointer::Move, from + (to - from) * (static_cast<float>(k) / kSteps));
    pointer_.add(next + kSteps + 1, ScriptedPointer::Up, to);
    t_.frames(kSteps + 2);
}

std::vector<std::string> Screens::labelTexts() {
    std::vector<std::string> out;
    if (auto* layer = t_->subsystem<fl::GuiLayer>())
        for (const auto& l : layer->gui().labels()) out.push_back(l.text);
    return out;
}

int Screens::hostCalls(const std::string& name) {
    int n = 0;
    for (const auto& e : t_->events().events())
        if (e.kind == "host" && e.name == name) ++n;
    return n;
}

}  // namespace game::test
