/*
 * Turns a text script into a list of events sorted by frame, then answers frame by frame what
 * falls due. Parsing stops at the first bad line by throwing an error that holds the source name,
 * the line number and the text. The sort at the end of parsing is what the per-frame queries rest
 * on: they find one frame's events by binary search and pick out the kinds they serve. Pointer
 * state is fed forward through poll, one frame after another, while held keys are worked out
 * afresh from the start of the list.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/core/NumberText.h"
#include "engine/core/FileLimits.h"

namespace fl::app {

namespace {
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Narrows the shared number parser to finite values, so "inf" and "nan" are refused before any
// range check. On a failed parse the output is set to 0, not left as it was.
bool parseFloat(const std::string& s, float& out) {
    const std::optional<float> v = fl::parseFloat(s);
    out = v.value_or(0);
    return v && std::isfinite(out);
}

// One line, at most kMaxLine characters; false at the end of the input.
bool readLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    // The character stays an int until it is stored, so that the byte 0xFF is not mistaken for the
    // end of the input.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') return true;
        // Tested before storing: a line of exactly 4096 characters passes, and one more before the
        // newline sets tooLong. The rest of that line stays unread, so a caller that went on would
        // get its tail as a new line; parse throws instead.
        if (line.size() >= limit) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts, while the nothing after a final newline ends the
    // loop.
    return !line.empty();
}
}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    return parse(in, sourceName);
}

InputScript InputScript::parse(std::istream& in, const std::string& sourceName) {
    InputScript script;
    std::string line;
    int lineNo = 0;
    bool tooLong = false;
    while (readLine(in, line, kMaxLine, tooLong)) {
        ++lineNo;
        if (tooLong)
            throw ScriptError{sourceName + ":" + std::to_string(lineNo) + ": line longer than " +
                              std::to_string(kMaxLine) + " characters"};
        // Kept whole because the comment is cut off next, and an error should quote the line as it
        // was written.
        const std::string raw = line;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError{sourceName + ":" + std::to_string(lineNo) + ": " + why + ": " + raw};
        };
        ScriptEvent e{};
        uint64_t frame = 0;
        auto [end, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame);
        // The number must fill the whole word: "12x" stops early at the x and is refused, as are
        // "-1", a value too large for 64 bits, and 0.
        if (ec != std::errc() || end != w[0].data() + w[0].size() || frame < 1)
            fail("expected a frame number from 1");
        e.frame = frame;
        if (w.size() < 2) fail("expected an event after the frame");
        const std::string& kind = w[1];
        if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down" ? ScriptEvent::Down : kind == "move" ? ScriptEvent::Move : ScriptEvent::Up;
            if (w.size() != 4) fail("expected F " + kind + " X Y");
            if (!parseFloat(w[2], e.x) || !parseFloat(w[3], e.y)) fail("X and Y must be numbers");
            if (std::fabs(e.x) > kMaxCoordinate || std::fabs(e.y) > kMaxCoordinate)
                fail("X and Y must be screen pixels (within " + std::to_string(static_cast<int>(kMaxCoordinate)) + ")");
        } else if (kind == "key") {
            e.kind = ScriptEvent::Key;
            if (w.size() != 3) fail("expected F key NAME");
            static const char* known[] = {"escape", "p", "m", "enter", "up", "down", "left", "right", "f11", "f12", "focusout"};
            if (std::find(std::begin(known), std::end(known), w[2]) == std::end(known))
                fail("unknown key (escape, p, m, enter, up, down, left, right, f11, f12 or focusout)");
            e.file = w[2];
        } else if (kind == "hold" || kind == "release") {
            e.kind = kind == "hold" ? ScriptEvent::Hold : ScriptEvent::Release;
            if (w.size() != 3) fail("expected F " + kind + " NAME");
            static const char* held[] = {"space", "up", "down", "left", "right"};
            if (std::find(std::begin(held), std::end(held), w[2]) == std::end(held))
                fail("unknown held key (space, up, down, left or right)");
            // The name shares the field that dump and screenshot events use for their path; heldAt
            // compares against it.
            e.file = w[2];
            script.holds_ = true;
        } else if (kind == "pad") {
            e.kind = ScriptEvent::Pad;
            if (w.size() < 3) fail("expected F pad plug, unplug, press B, hold B, release B or stick X Y");
            e.file = w[2];
            if (e.file == "plug" || e.file == "unplug") {
                if (w.size() != 3) fail("expected F pad " + e.file);
            } else if (e.file == "press" || e.file == "hold" || e.file == "release") {
                static const char* buttons[] = {"a", "b", "back", "start", "up", "down", "left", "right", "rt"};
                if (w.size() != 4 || std::find(std::begin(buttons), std::end(buttons), w[3]) == std::end(buttons))
                    fail("expected F pad " + e.file + " B (a, b, back, start, up, down, left, right or rt)");
                e.button = w[3];
            } else if (e.file == "stick") {
                // The word count is tested first, so the short circuit keeps w[3] and w[4] from
                // being read when they are absent.
                if (w.size() != 5 || !parseFloat(w[3], e.x) || !parseFloat(w[4], e.y) || std::fabs(e.x) > 1 ||
                    std::fabs(e.y) > 1)
                    fail("expected F pad stick X Y, each from -1 to 1");
            } else {
                fail("unknown pad action (plug, unplug, press, hold, release or stick)");
            }
            script.pad_ = true;
        } else if (kind == "dump" || kind == "screenshot") {
            e.kind = kind == "dump" ? ScriptEvent::Dump : ScriptEvent::Screenshot;
            if (w.size() != 3) fail("expected F " + kind + " FILE");
            e.file = w[2];
        } else {
            fail("unknown event \"" + kind + "\"");
        }
        script.events_.push_back(e);
    }
    // Lines may come in any frame order. The sort must be stable: a down and an up on the same
    // frame have to keep their file order, or the click would turn into a release followed by a
    // press. heldAt's early break and eventsAt's binary searches also need this order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

// Reads the whole file under a size limit before parsing; a failed read is thrown as a ScriptError
// too, with the path but no line number.
InputScript InputScript::load(const std::string& path) {
    const FileRead file = readRegularFile(path, limits::kInputFileBytes);
    if (!file.bytes) throw ScriptError{path + ": " + file.why()};
    return parse(std::string(file.bytes->begin(), file.bytes->end()), path);
}

// Replays each hold and release from the first event up to this frame, so the answer depends on no
// earlier call. Opposite keys cancel out. With "10 hold left", "20 hold right" and "30 release
// left", the sideways value is -1 at frame 15, 0 at frame 25 and 1 from frame 30. A release counts
// from its own frame on.
platform::HeldControls InputScript::heldAt(uint64_t frame) const {
    bool space = false, up = false, down = false, left = false, right = false;
    if (!holds_) return {};
    for (const ScriptEvent& e : events_) {
        if (e.frame > frame) break;
        if (e.kind != ScriptEvent::Hold && e.kind != ScriptEvent::Release) continue;
        const bool on = e.kind == ScriptEvent::Hold;
        (e.file == "space" ? space : e.file == "up" ? up : e.file == "down" ? down : e.file == "left" ? left : right) = on;
    }
    return {(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f), space};
}

// The span points into events_, so it holds only while that list is unchanged.
std::span<const ScriptEvent> InputScript::eventsAt(uint64_t frame) const {
    // Found by frame, not by a scan: a long script costs the same every frame.
    const auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                        [](const ScriptEvent& e, uint64_t f) { return e.frame < f; });
    const auto last = std::upper_bound(first, events_.end(), frame,
                                       [](uint64_t f, const ScriptEvent& e) { return f < e.frame; });
    // With no event on this frame, first may be the end of the list, which must not be
    // dereferenced.
    return {first == last ? nullptr : &*first, static_cast<size_t>(last - first)};
}

// Sets wentDown and wentUp but does not clear them. A down while the pointer is already held just
// moves it, and an up without a down gives no release. A down and an up on one frame leave both
// flags set and held false.
void InputScript::poll(uint64_t frame, Pointer& pointer) {
    for (const ScriptEvent& e : eventsAt(frame)) {
        switch (e.kind) {
            case ScriptEvent::Down:
                pointer.position = {e.x, e.y};
                if (!pointer.held) pointer.wentDown = true;
                pointer.held = true;
                break;
            case ScriptEvent::Move:
                pointer.position = {e.x, e.y};
                break;
            case ScriptEvent::Up:
                pointer.position = {e.x, e.y};
                if (pointer.held) pointer.wentUp = true;
                pointer.held = false;
                break;
            default:
                break;
        }
    }
}

std::vector<ScriptEvent> InputScript::outputsAfter(uint64_t frame) const {
    std::vector<ScriptEvent> out;
    for (const ScriptEvent& e : eventsAt(frame))
        if (e.kind == ScriptEvent::Dump || e.kind == ScriptEvent::Screenshot) out.push_back(e);
    return out;
}

// The last matching line of the frame wins. Releases, moves and ups leave the result alone, so a
// frame holding just those gives nullopt.
std::optional<InputDevice> InputScript::deviceAt(uint64_t frame) const {
    std::optional<InputDevice> device;
    for (const ScriptEvent& e : eventsAt(frame)) {
        if (e.kind == ScriptEvent::Key || e.kind == ScriptEvent::Hold) device = InputDevice::Keys;
        if (e.kind == ScriptEvent::Down) device = InputDevice::Mouse;
    }
    return device;
}

std::vector<ScriptEvent> InputScript::padAt(uint64_t frame) const {
    std::vector<ScriptEvent> out;
    for (const ScriptEvent& e : eventsAt(frame))
        if (e.kind == ScriptEvent::Pad) out.push_back(e);
    return out;
}

std::vector<std::string> InputScript::keysAt(uint64_t frame) const {
    std::vector<std::string> out;
    for (const ScriptEvent& e : eventsAt(frame))
        if (e.kind == ScriptEvent::Key) out.push_back(e.file);
    return out;
}

// The list is sorted, so its last event has the highest frame. 0 can't be mistaken for an event's
// frame, since parse refuses it.
uint64_t InputScript::lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

}  // namespace fl::app
