/*
 * Tells the binder which members of the two probe components scene files may set and messages may
 * call. ProbeEarly's order of -100 puts its hooks ahead of Probe's.
 */
#include "tests/engine/core/Probe.h"

#include "engine/core/ClassBinder.h"

namespace fl::test {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void Probe::bind(ClassBinder<Probe>& c) {
    c.field("label", &Probe::label);
    c.field("waitSeconds", &Probe::waitSeconds);
    c.op("ping", &Probe::ping);
    c.op("steps", &Probe::steps);
}

Routine Probe::steps() {
    while (true) {
        // Counted before the wait, so starting the routine shows at once.
        ++routineSteps;
        co_await fl::waitSeconds(waitSeconds);
    }
}

void ProbeEarly::bind(ClassBinder<ProbeEarly>& c) {
    c.order(-100);
    c.field("label", &ProbeEarly::label);
}

}  // namespace fl::test

using fl::test::Probe;
using fl::test::ProbeEarly;
FLETCHER_COMPONENT(Probe)
FLETCHER_COMPONENT(ProbeEarly)
