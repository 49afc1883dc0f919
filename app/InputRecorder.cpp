#include "app/InputRecorder.h"
#include "engine/core/NumberText.h"

#include <charconv>

#include "engine/core/Log.h"

namespace fl::app {

namespace {
// The shortest text that reads back as the same float: a replay lands on
// exactly the pixel positions of the run it came from.
std::string exact(float v) { return shortestText(v); }
}  // namespace

InputRecorder::InputRecorder(InputSource& source, const std::string& path)
    : source_(source), path_(path), out_(path, std::ios::trunc) {
    out_ << "# recorded by fletcher --record: replay with --input\n";
}

void InputRecorder::check() {
    if (out_ || failed_) return;
    failed_ = true;
    log::warn("input record ", path_, ": cannot be written (is the disk full?); what follows is not recorded");
}

bool InputRecorder::finish() {
    if (!failed_) out_.flush();
    check();
    return !failed_;
}

void InputRecorder::line(uint64_t frame, const char* kind, const Vec2& at) {
    out_ << frame << ' ' << kind << ' ' << exact(at.x) << ' ' << exact(at.y) << '\n';
}

void InputRecorder::poll(uint64_t frame, Pointer& pointer) {
    source_.poll(frame, pointer);
    if (pointer.wentDown) line(frame, "down", pointer.position);
    if (pointer.wentUp) line(frame, "up", pointer.position);
    if (!pointer.wentDown && !pointer.wentUp && pointer.position != last_) line(frame, "move", pointer.position);
    last_ = pointer.position;
    // A killed run keeps what it recorded up to its last whole second.
    if (frame % 60 == 0) {
        out_.flush();
        check();
    }
}

void InputRecorder::key(uint64_t frame, const std::string& name) {
    out_ << frame << " key " << name << '\n';
    check();
}

}  // namespace fl::app
