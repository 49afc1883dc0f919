#include "game/ads/RecordingAdProvider.h"

namespace game::ads {

void RecordingAdProvider::initialise(fl::Runtime&) {
    ++initialised;
    if (readyAtOnce) becomeReady();
}

void RecordingAdProvider::show(fl::Runtime&) {
    ++shown;
    loaded = false;  // an interstitial is shown once
}

void RecordingAdProvider::becomeReady() {
    if (notice_) notice_();
}

}  // namespace game::ads
