/*
 * Keeps an advert in stock by a countdown. started hands the provider a ready notice and opens
 * scene 1; the notice sets start, and from then on update runs adTimeOut down, requests an advert
 * if none is loaded and lets SwitchTimeOut set the next wait.
 */
#include "game/ads/AdCacheTimer.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "game/ads/Adverts.h"

namespace game::ads {

void AdCacheTimer::bind(fl::ClassBinder<AdCacheTimer>& c) {
    c.field("start", &AdCacheTimer::start);
    c.field("timeOutMin", &AdCacheTimer::timeOutMin);
    c.field("timeOutMax", &AdCacheTimer::timeOutMax);
    c.field("adTimeOut", &AdCacheTimer::adTimeOut);
    c.field("counter", &AdCacheTimer::counter);
    c.op("loadL", &AdCacheTimer::loadL);
    c.op("SwitchTimeOut", &AdCacheTimer::SwitchTimeOut);
}

void AdCacheTimer::started() {
    fl::Runtime& rt = runtime();
    // A second keeper (the first scene entered again) removes itself at the
    // end of the frame; the steps below run in any case.
    if (rt.findAllWithTag(kTag).size() > 1) rt.destroy(&object());
    rt.dontDestroyOnLoad(object());
    // The notice may come after this keeper is destroyed, so it holds a handle and checks it
    // rather than keeping a bare this.
    fl::Handle<AdCacheTimer> self(this);
    initialise(rt, [self] {
        if (self) self->loadL();
    });
    rt.loadScene(1);
}

void AdCacheTimer::loadL() { start = true; }

void AdCacheTimer::update() {
    if (!start) return;
    adTimeOut -= runtime().time().deltaTime;
    if (adTimeOut > 0) return;
    if (!isLoaded(runtime())) request(runtime());
    // The wait restarts even when an advert was already loaded and nothing was requested.
    SwitchTimeOut();
}

void AdCacheTimer::SwitchTimeOut() {
    // From 0 the counter becomes 1, so timeOutMax is taken and the counter returns to 0. Set to -1
    // beforehand, it becomes 0 and timeOutMin is used once.
    ++counter;
    if (counter < 1) {
        adTimeOut = timeOutMin;
    } else {
        adTimeOut = timeOutMax;
        counter = 0;
    }
}

}  // namespace game::ads

using game::ads::AdCacheTimer;
FLETCHER_COMPONENT(AdCacheTimer)
