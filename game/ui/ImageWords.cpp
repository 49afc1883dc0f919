/*
 * Keeps a text child fitted to the screen image on the same object. The child is made once at
 * start, then placed again each frame from the image's drawn rectangle, so the words need no
 * animation of their own. The text also goes through hintFor each frame, so a change of language
 * or input device shows without a reload.
 */
#include "game/ui/ImageWords.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/state/Language.h"
#include "game/ui/DeviceHints.h"

namespace game {

void ImageWords::bind(fl::ClassBinder<ImageWords>& c) {
    c.field("text", &ImageWords::text);
    c.field("at", &ImageWords::at);
    c.field("size", &ImageWords::size);
    c.field("width", &ImageWords::width);
    c.field("color", &ImageWords::color);
    c.field("bold", &ImageWords::bold);
    // After the pages have moved their pictures this frame.
    c.order(200);
}

void ImageWords::started() {
    image_ = getComponent<fl::ScreenImage>();
    fl::SceneObject& holder = runtime().createObject("words", &object());
    auto& t = holder.addComponent<fl::ScreenText>();
    t.anchor = fl::TextAnchor::Center;
    t.bold = bold;
    words_ = &t;
    follow();
}

void ImageWords::update() { follow(); }

void ImageWords::follow() {
    if (!image_ || !words_) return;
    fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    const fl::Rect r = image_->drawnRect(rt.screenWidth(), rt.screenHeight());
    words_->text = hintFor(rt, text);
    // Text positions are shares of the screen, so the pixel point is divided by its size. The
    // extra 0.5 in z puts the words just over their picture.
    words_->position = {(r.x + r.width * at.x) / W, (r.y + r.height * at.y) / H, image_->position.z + 0.5f};
    // Bold letters average about 0.62 of their size: a long translation is set smaller to keep within the picture.
    const float letters = static_cast<float>(std::max<size_t>(1, words_->text.size()));
    // On a 400 x 100 picture with the default shares, 10 letters keep the height's 40, while 20
    // letters are cut to 344 / 12.4, about 28.
    const float fits = r.width * width / (0.62f * letters);
    words_->fontSize = std::max(8, static_cast<int>(std::lround(std::min(r.height * size, fits))));
    // An image alpha of 0.5 already gives the words their full alpha; below that they fade in
    // step, 0.25 giving half.
    words_->color = {color.x, color.y, color.z, color.w * std::min(1.0f, image_->color.w * 2)};
    words_->object().setActive(image_->visible());
}

}  // namespace game

using game::ImageWords;
FLETCHER_COMPONENT(ImageWords)
