/*
 * Plays the part of an advert network for the house card. A request starts a timed load,
 * afterScheduler completes it, and show only marks the advert as held; the card itself opens at
 * the next break that allows it.
 */
#include "game/ads/HouseAdProvider.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "game/ads/HouseAdCard.h"
#include "game/state/SavedKeys.h"

namespace game::ads {

void HouseAdProvider::initialise(fl::Runtime&) {
    if (notice_) notice_();
}

void HouseAdProvider::request(fl::Runtime& rt) {
    // A held advert doesn't block this, so the next one can load while it waits.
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

void HouseAdProvider::show(fl::Runtime&) {
    if (!isLoaded()) return;
    loaded_ = false;
    held_ = true;
}

bool HouseAdProvider::atBreak(fl::Runtime& rt, std::function<void()>& leave) {
    const double now = rt.time().unscaledTime;
    // The levels won so far: the level pages open beyond the first.
    const int won = rt.store().getInt(saved::kLevelsUnlocked) - 1;
    // Refusing here keeps the advert held for a later break and leaves the continuation untouched
    // for the caller to run.
    if (!held_ || won < kWinsFirst || now - lastCardAt_ < kSpacingSeconds || rt.find(HouseAdCard::kObjectName))
        return false;
    held_ = false;
    lastCardAt_ = now;
    HouseAdCard::open(rt, std::move(leave));
    return true;
}

}  // namespace game::ads
