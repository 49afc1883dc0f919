#pragma once
// Scripted pointer input for headless runs and tests. One event a line:
//   F down X Y | F move X Y | F up X Y | F dump FILE | F screenshot FILE
//   F key NAME   (NAME: escape, p, m, f11 or f12, as the desktop keys)
//   F hold NAME | F release NAME   (an aiming key: space, up, down, left, right)
//   F pad plug | F pad unplug | F pad press B | F pad hold B | F pad release B | F pad stick X Y
//                (a virtual game controller; B: a, b, back, start, up, down, left, right, rt)
// F counts frames from 1; X, Y are pixels from the bottom-left corner.
// '#' starts a comment.
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Pointer.h"
#include "engine/platform/Gamepads.h"

namespace fl::app {

struct ScriptEvent {
    enum Kind { Down, Move, Up, Dump, Screenshot, Key, Hold, Release, Pad } kind;
    uint64_t frame;
    float x = 0, y = 0;  // Pad stick: the stick's push
    std::string file;    // Dump, Screenshot: the file; Key, Hold, Release: the key's name; Pad: what is done
    std::string button;  // Pad press, hold, release: the button
};

struct ScriptError {
    std::string message;  // "FILE:LINE: why: text"
};

class InputScript : public InputSource {
public:
    // Lines longer than this are refused: no script needs them, and an
    // endless line would be read until memory ran out.
    static constexpr size_t kMaxLine = 4096;
    // Pointer coordinates past this many pixels from the screen's corner are
    // no screen's: refused, not fed into the aim (where they overflowed).
    static constexpr float kMaxCoordinate = 100000;

    // Throws ScriptError naming the line.
    static InputScript parse(const std::string& text, const std::string& sourceName);
    static InputScript parse(std::istream& in, const std::string& sourceName);
    // Only a regular file: a device or a pipe could stream without end.
    static InputScript load(const std::string& path);

    void poll(uint64_t frame, Pointer& pointer) override;
    // The dump and screenshot requests due after this frame.
    std::vector<ScriptEvent> outputsAfter(uint64_t frame) const;
    // The keys pressed in this frame, in file order.
    std::vector<std::string> keysAt(uint64_t frame) const;
    // The aiming keys held in this frame ("F hold space" to "F release space").
    platform::HeldControls heldAt(uint64_t frame) const;
    // The device of this frame's last press line, if any: a key or an aiming
    // key is the keyboard's, a pointer's down the mouse's (pad lines reach
    // the game through SDL and say so there).
    std::optional<InputDevice> deviceAt(uint64_t frame) const;
    // The pad's lines in this frame, in file order.
    std::vector<ScriptEvent> padAt(uint64_t frame) const;
    bool usesPad() const { return pad_; }
    const std::vector<ScriptEvent>& events() const { return events_; }
    uint64_t lastFrame() const;

private:
    std::span<const ScriptEvent> eventsAt(uint64_t frame) const;  // in file order

    std::vector<ScriptEvent> events_;  // in file order, stable by frame
    bool holds_ = false;               // any hold or release: most scripts have none
    bool pad_ = false;                 // any pad line
};

}  // namespace fl::app
