/*
 * Reads the stored count when it starts, then polls the button in update(); a press raises the
 * count, stores it, redraws the label and starts the flash routine.
 */
#include "app/demo/PressCounter.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"

namespace fl::demo {

namespace {
const OpName kFlash{"flash"};
}  // namespace

void PressCounter::bind(ClassBinder<PressCounter>& c) {
    c.field("button", &PressCounter::button);
    c.field("label", &PressCounter::label);
    c.field("savedKey", &PressCounter::savedKey);
    c.op("showCount", &PressCounter::showCount);
    c.op("flash", &PressCounter::flash);
}
FLETCHER_COMPONENT(PressCounter)

void PressCounter::started() {
    count = runtime().store().getInt(savedKey);
    showCount();
}

void PressCounter::update() {
    if (!button || !button->pressed()) return;
    ++count;
    runtime().store().setInt(savedKey, count);
    showCount();
    startRoutine(kFlash);
}

void PressCounter::showCount() {
    if (label) label->text = "Presses: " + std::to_string(count);
}

Routine PressCounter::flash() {
    if (!button) co_return;
    button->color = {0.9f, 0.7f, 0.3f, 0.5f};
    co_await waitSeconds(0.25);
    // The image may have gone during the wait, so the handle is tested again before the colour is
    // put back.
    if (button) button->color = {0.5f, 0.5f, 0.5f, 0.5f};
}

}  // namespace fl::demo
