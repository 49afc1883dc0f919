#pragma once
// The advert the desktop game shows: our own card for another mode of the
// game. A request loads it within a second; showing it lays the card over
// the whole screen (play goes on underneath) with a close button after 1 s.
// With showing turned off (--no-ads) it never counts as loaded.
#include <functional>

#include "game/ads/AdProvider.h"

namespace game::ads {

class HouseAdProvider : public AdProvider {
public:
    static constexpr double kLoadSeconds = 0.5;

    explicit HouseAdProvider(bool showing) : showing_(showing) {}

    void initialise(fl::Runtime& rt) override;
    void onReady(std::function<void()> notice) override { notice_ = std::move(notice); }
    bool isLoaded() const override { return showing_ && loaded_; }
    void show(fl::Runtime& rt) override;
    void request(fl::Runtime& rt) override;
    void afterScheduler(fl::Runtime& rt) override;  // finishes a load

private:
    bool showing_;
    bool loaded_ = false;
    bool loading_ = false;
    double loadedAt_ = 0;  // unscaled seconds
    std::function<void()> notice_;
};

}  // namespace game::ads
