#pragma once
// The interstitial-advertising provider, as the game needs it: initialise,
// a ready notice, is-loaded, show and request. It is a runtime layer, so a
// runtime holds at most one and every scene reaches the same one; without
// one installed, adverts simply never load. Call it through Adverts.h, which
// records each request in the event log.
#include <functional>

#include "engine/core/Subsystem.h"

namespace fl {
class Runtime;
}

namespace game::ads {

class AdProvider : public fl::Subsystem {
public:
    virtual void initialise(fl::Runtime& rt) = 0;
    // Called once, when the provider is ready to fetch adverts.
    virtual void onReady(std::function<void()> notice) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show(fl::Runtime& rt) = 0;
    virtual void request(fl::Runtime& rt) = 0;
    // The player leaves a result page: a provider that shows its advert at
    // such a break takes `leave` and calls it once the advert is gone, and
    // says true; otherwise the player goes on at once.
    virtual bool atBreak(fl::Runtime& rt, std::function<void()>& leave) { return false; }

    static AdProvider* of(fl::Runtime& rt);
};

}  // namespace game::ads
