#pragma once
// Words written on a picture at run time, in the player's language, instead
// of being drawn into its texture: a title on its ribbon, a label on a
// button. They ride with the picture as it moves, scales and fades.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace game {

class ImageWords : public fl::Component {
public:
    std::string text;            // the English message
    fl::Vec2 at{0.5f, 0.5f};     // the words' middle, as a share of the picture (from its bottom-left)
    float size = 0.4f;           // the letters' size, as a share of the picture's height
    float width = 0.86f;         // the widest the words may run, as a share of its width
    fl::Vec4 color{1, 0.96f, 0.86f, 1};
    bool bold = true;

    static void bind(fl::ClassBinder<ImageWords>& c);
    void started() override;
    void update() override;

private:
    void follow();
    fl::Handle<fl::ScreenImage> image_;
    fl::Handle<fl::ScreenText> words_;
};

}  // namespace game
