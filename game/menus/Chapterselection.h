#pragma once
// The chapter screen. For now it holds the run-state chapter locks.
#include <array>

#include "engine/core/Component.h"

namespace game {

class Chapterselection : public fl::Component {
public:
    // Element i is true while chapter icon i+1 is locked.
    static inline std::array<bool, 12> locks = {false, true, true, true, true, true,
                                                true,  true, true, true, true, true};

    static void bind(fl::ClassBinder<Chapterselection>& c);
};

}  // namespace game
