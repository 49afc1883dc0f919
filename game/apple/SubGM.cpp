/*
 * Binds three operation names to methods with empty bodies; KA is reached through a wrapper that
 * passes false.
 */
#include "game/apple/SubGM.h"

#include "engine/core/ClassBinder.h"

namespace game {

void SubGM::bind(fl::ClassBinder<SubGM>& c) {
    c.op("KA", &SubGM::KAByName);
    c.op("ActiveKinematic", &SubGM::ActiveKinematic);
    c.op("DeActiveKinematic", &SubGM::DeActiveKinematic);
}

}  // namespace game

using game::SubGM;
FLETCHER_COMPONENT(SubGM)
