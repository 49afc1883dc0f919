/*
 * Binds the fields of the two text components to their names and registers both classes. A screen
 * text has a position and pixel offset of its own; a world text has neither, because it stands at
 * its object.
 */
#include "engine/ui/ScreenText.h"

#include "engine/core/ClassBinder.h"

namespace fl {

void ScreenText::bind(ClassBinder<ScreenText>& c) {
    c.field("position", &ScreenText::position);
    c.field("text", &ScreenText::text);
    c.field("fontSize", &ScreenText::fontSize);
    c.field("bold", &ScreenText::bold);
    c.field("color", &ScreenText::color);
    c.field("anchor", &ScreenText::anchor);
    c.field("pixelOffset", &ScreenText::pixelOffset);
    c.field("outline", &ScreenText::outline);
    c.field("maxWidth", &ScreenText::maxWidth);
}
FLETCHER_COMPONENT(ScreenText)

void WorldText::bind(ClassBinder<WorldText>& c) {
    c.field("text", &WorldText::text);
    c.field("fontSize", &WorldText::fontSize);
    c.field("characterSize", &WorldText::characterSize);
    c.field("bold", &WorldText::bold);
    c.field("color", &WorldText::color);
    c.field("anchor", &WorldText::anchor);
    c.field("outline", &WorldText::outline);
    // World units here but pixels in ScreenText under the same name, so a value can't be carried
    // from one to the other.
    c.field("maxWidth", &WorldText::maxWidth);
}
FLETCHER_COMPONENT(WorldText)

}  // namespace fl
