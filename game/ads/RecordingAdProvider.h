#pragma once
// An advert provider for tests: it counts what it is asked, reports ready
// and loaded when a test says so, and shows nothing.
#include <functional>

#include "game/ads/AdProvider.h"

namespace game::ads {

class RecordingAdProvider : public AdProvider {
public:
    int initialised = 0, shown = 0, requested = 0;
    bool loaded = false;
    bool readyAtOnce = true;  // send the ready notice from initialise

    void initialise(fl::Runtime&) override;
    void onReady(std::function<void()> notice) override { notice_ = std::move(notice); }
    bool isLoaded() const override { return loaded; }
    void show(fl::Runtime&) override;
    void request(fl::Runtime&) override { ++requested; }
    // Sends the ready notice now (for a provider that is not ready at once).
    void becomeReady();

private:
    std::function<void()> notice_;
};

}  // namespace game::ads
