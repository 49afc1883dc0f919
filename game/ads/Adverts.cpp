/*
 * Logs each advert request, then looks up the provider afresh and forwards the call to it. With no
 * provider installed the log entry is still made, isLoaded is false and a result page is left at
 * once.
 */
#include "game/ads/Adverts.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdProvider.h"

namespace game::ads {

AdProvider* AdProvider::of(fl::Runtime& rt) { return rt.subsystem<AdProvider>(); }

void initialise(fl::Runtime& rt, std::function<void()> onReady) {
    rt.events().add("advert", "init");
    if (AdProvider* p = AdProvider::of(rt)) {
        // The notice goes in before initialise, since a provider may call it from inside that
        // call.
        p->onReady(std::move(onReady));
        p->initialise(rt);
    }
}

bool isLoaded(fl::Runtime& rt) {
    const AdProvider* p = AdProvider::of(rt);
    return p && p->isLoaded();
}

void request(fl::Runtime& rt) {
    rt.events().add("advert", "request");
    if (AdProvider* p = AdProvider::of(rt)) p->request(rt);
}

void showIfLoaded(fl::Runtime& rt) {
    rt.events().add("advert", "show-if-loaded");
    AdProvider* p = AdProvider::of(rt);
    if (!p || !p->isLoaded()) return;
    rt.events().add("advert", "show");
    p->show(rt);
}

void leaveResultPage(fl::Runtime& rt, std::function<void()> leave) {
    // Passed by reference: a provider that returns true has taken it, and one that returns false
    // must leave it callable for the line below.
    if (AdProvider* p = AdProvider::of(rt); p && p->atBreak(rt, leave)) return;
    leave();
}

void hostAdvertCall(fl::Runtime& rt) { rt.host().call("GPLUS", "true"); }

}  // namespace game::ads
