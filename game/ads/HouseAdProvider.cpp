/*
 * Stands in the provider's place with a timed load: request starts it, afterScheduler completes it
 * after kLoadSeconds, and show spends the loaded advert by opening a card.
 */
#include "game/ads/HouseAdProvider.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "game/ads/HouseAdCard.h"

namespace game::ads {

void HouseAdProvider::initialise(fl::Runtime&) {
    if (notice_) notice_();
}

void HouseAdProvider::request(fl::Runtime& rt) {
    // A repeated request neither restarts a running load nor replaces a loaded advert.
    if (loaded_ || loading_) return;
    loading_ = true;
    loadedAt_ = rt.time().unscaledTime + kLoadSeconds;
}

void HouseAdProvider::afterScheduler(fl::Runtime& rt) {
    if (loading_ && rt.time().unscaledTime >= loadedAt_) {
        loading_ = false;
        loaded_ = true;
    }
}

void HouseAdProvider::show(fl::Runtime& rt) {
    // With a card already up, the loaded advert is kept for a later show.
    if (!isLoaded() || rt.find(HouseAdCard::kObjectName)) return;
    loaded_ = false;
    HouseAdCard::open(rt);
}

}  // namespace game::ads
