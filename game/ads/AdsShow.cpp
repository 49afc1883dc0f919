/*
 * Exposes ShowAd as an operation for scene controls and passes it to showIfLoaded with the
 * component's own runtime.
 */
#include "game/ads/AdsShow.h"

#include "engine/core/ClassBinder.h"
#include "game/ads/Adverts.h"

namespace game::ads {

void AdsShow::bind(fl::ClassBinder<AdsShow>& c) { c.op("ShowAd", &AdsShow::ShowAd); }

void AdsShow::ShowAd() { showIfLoaded(runtime()); }

}  // namespace game::ads

using game::ads::AdsShow;
FLETCHER_COMPONENT(AdsShow)
