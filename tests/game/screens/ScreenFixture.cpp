#include "tests/game/screens/ScreenFixture.h"

#include "engine/tween/Tween.h"

namespace game::test {

Screens::Screens() {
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
    const fl::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    const uint64_t next = t_->time().frameCount + 1;
    pointer_.add(next, ScriptedPointer::Down, at);
    pointer_.add(next + 1, ScriptedPointer::Up, at);
    t_.frames(2);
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
