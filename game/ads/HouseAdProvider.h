#pragma once
// The advert the desktop game shows: our own card for another mode of the
// game. A request loads it within a second. Shown, it is held for a break:
// it comes up when the player leaves a result page, never over play, and
// only once the player has won three levels, at most once in five minutes.
// With showing turned off (--no-ads) it never counts as loaded.
#include <functional>

#include "game/ads/AdProvider.h"

namespace game::ads {

class HouseAdProvider : public AdProvider {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr int kWinsFirst = 3;          // levels won before any card
    static constexpr double kSpacingSeconds = 300;  // between two cards

    explicit HouseAdProvider(bool showing) : showing_(showing) {}

    void initialise(fl::Runtime& rt) override;
    void onReady(std::function<void()> notice) override { notice_ = std::move(notice); }
    bool isLoaded() const override { return showing_ && loaded_; }
    void show(fl::Runtime& rt) override;
    void request(fl::Runtime& rt) override;
    bool atBreak(fl::Runtime& rt, std::function<void()>& leave) override;
    void afterScheduler(fl::Runtime& rt) override;  // finishes a load

    bool held() const { return held_; }  // shown, waiting for a break

private:
    bool showing_;
    bool loaded_ = false;
    bool loading_ = false;
    bool held_ = false;
    double loadedAt_ = 0;  // unscaled seconds
    double lastCardAt_ = -kSpacingSeconds;
    std::function<void()> notice_;
};

}  // namespace game::ads
