#pragma once
// A shot arrow's own watch on its flight: when it strikes something that
// takes no score from it (the ground, a fence, a tree), it sticks there and
// a brief mark goes up where it struck, so a miss is seen.
#include "engine/core/Component.h"
#include <cstdint>

#include "engine/core/Math.h"

namespace fl {
struct Collision;
}

namespace game {

class ArrowFlight : public fl::Component {
public:
    static constexpr const char* kMissMark = "MissMark";  // the template put where a miss struck

    static void bind(fl::ClassBinder<ArrowFlight>& c);
    void collisionEntered(const fl::Collision& collision) override;
    void update() override;

private:
    bool struck_ = false, judged_ = false;
    uint64_t struckFrame_ = 0;
    fl::Vec3 struckAt_{0, 0, 0};
    fl::Vec3 struckNormal_{0, 1, 0};  // out of what it struck
};

}  // namespace game
