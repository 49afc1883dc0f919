#pragma once
// A component that records what the runtime does to it, for core tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace fl::test {

// Shared journal of hook calls: "created:A", "started:A", "update:A", "op:A:ping".
std::vector<std::string>& journal();

class ProbeEarly;

class Probe : public Component {
public:
    std::string label;
    int32_t pings = 0;
    float waitSeconds = 0.5f;
    int routineSteps = 0;

    static void bind(ClassBinder<Probe>& c);
    void created() override { journal().push_back("created:" + label); }
    void started() override { journal().push_back("started:" + label); }
    void update() override { journal().push_back("update:" + label); }
    void ping() {
        ++pings;
        journal().push_back("op:" + label + ":ping");
    }
    Routine steps();
};

// Same as Probe but with an earlier execution order.
class ProbeEarly : public Component {
public:
    std::string label;
    static void bind(ClassBinder<ProbeEarly>& c);
    void created() override { journal().push_back("created:" + label); }
    void started() override { journal().push_back("started:" + label); }
    void update() override { journal().push_back("update:" + label); }
};

}  // namespace fl::test
