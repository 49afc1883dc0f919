#pragma once
// Sizes its object's screen image (and text) by the screen when it starts,
// so a card and its buttons keep their shape and stay centred at any window
// size: the image is `width` of the screen width wide, held within
// `maxHeight` of the screen height, keeps its `aspect` (width / height) and
// is centred on `centre` (viewport units). A screen text on the object gets
// its place at `centre` and a font of `fontShare` of the screen height (of
// the 16:9 box inside the screen, on a screen narrower than that).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ScreenFit : public fl::Component {
public:
    fl::Vec2 centre{0.5f, 0.5f};
    float width = 0.5f;
    float maxHeight = 1;
    float aspect = 1;
    float fontShare = 0;

    static void bind(fl::ClassBinder<ScreenFit>& c);
    void started() override;
    std::string aspectProblem() const;
};

}  // namespace game
