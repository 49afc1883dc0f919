#pragma once
// Several pointer sources in one frame, in order: the scripted events, then
// the built-in player.
#include <vector>

#include "engine/core/Pointer.h"

namespace fl::app {

class InputChain : public InputSource {
public:
    void add(InputSource* source) {
        if (source) sources_.push_back(source);
    }
    void poll(uint64_t frame, Pointer& pointer) override {
        for (InputSource* s : sources_) s->poll(frame, pointer);
    }

private:
    std::vector<InputSource*> sources_;
};

}  // namespace fl::app
