#pragma once
// --record FILE: writes every pointer event of the run, and every desktop
// key, with the frame it fell on, in the --input format, so that --input
// FILE replays the run to the same end (at the same frame rate, windowed or
// headless). It records whatever drives the pointer: the window, a script
// or the built-in player.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Pointer.h"

namespace fl::app {

class InputRecorder : public InputSource {
public:
    // `source` drives the pointer; the recorder writes down what it did.
    InputRecorder(InputSource& source, const std::string& path);
    bool ok() const { return static_cast<bool>(out_); }
    // Writes out what is left; false (with one warning, when it first
    // happened) when any of the record could not be written.
    bool finish();

    void poll(uint64_t frame, Pointer& pointer) override;
    void key(uint64_t frame, const std::string& name);

private:
    void line(uint64_t frame, const char* kind, const Vec2& at);
    void check();

    InputSource& source_;
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;
    Vec2 last_{0, 0};
};

}  // namespace fl::app
