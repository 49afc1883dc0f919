#pragma once
// Grows its object from a fraction of its scale to its full scale when it
// starts: a shot arrow leaves the first-person bow at the bow's size and
// reaches its true size as it flies off, instead of popping up huge.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace fl {

class ScaleIn : public Component {
public:
    float from = 0.3f;   // fraction of the object's scale to start at
    float time = 0.1f;   // scaled seconds to full size

    static void bind(ClassBinder<ScaleIn>& c);
    void started() override;
};

}  // namespace fl
