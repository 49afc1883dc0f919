#pragma once
// Grows its object from a fraction of its scale to its full scale when it
// starts: a shot arrow leaves the first-person bow at the bow's size and
// reaches its true size as it flies off, instead of popping up huge.
#include "engine/core/Component.h"

namespace fl {

class ScaleIn : public Component {
public:
    float from = 0.3f;   // fraction of the object's scale to start at
    float time = 0.1f;   // scaled seconds to full size

    static void bind(ClassBinder<ScaleIn>& c);
    // Shrunk when created, so the first frame it is drawn in already shows it small.
    void created() override;
    void started() override;

private:
    Vec3 full_{1, 1, 1};
};

}  // namespace fl
