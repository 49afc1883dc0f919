// Over the cameras: screen images and texts by z, then the GUI labels.
#include "engine/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/Gui.h"
#include "engine/ui/ScreenImage.h"

namespace fl::render {

// Collects images and texts as triangles in one vertex list, cut into batches by texture and
// blending, and draws the list with a single upload. Each piece is added between a begin call,
// which opens or continues a batch, and closeSprites(), which sets the batch's count;
// drawSprites() then walks the batches in order. Depth testing is off for overlays, so the order
// of adding decides what lies on top. prepareFonts() starts the atlases that drawOverlays() later
// asks for.
void Renderer::Impl::clearSprites() {
    sprites.clear();
    spriteBatches.clear();
}

// Continues the last batch when texture and blending match, otherwise opens one at the current end
// of the list. Only neighbours are merged: joining batches further apart would change what covers
// what.
void Renderer::Impl::beginSprites(GLuint tex, bool additive, bool coverage) {
    if (spriteBatches.empty() || spriteBatches.back().tex != tex || spriteBatches.back().additive != additive)
        spriteBatches.push_back({sprites.size(), 0, tex, additive, coverage});
}

// Counts from the batch's first vertex to the end of the list, so a continued batch grows: two
// quads added in turn give 6, then 12. A new batch left unclosed keeps count 0 and is skipped when
// drawing.
void Renderer::Impl::closeSprites() {
    if (!spriteBatches.empty()) spriteBatches.back().count = sprites.size() - spriteBatches.back().first;
}

void Renderer::Impl::drawSprites(const Mat4& proj) {
    if (sprites.empty() || spriteBatches.empty()) return;
    glUseProgram(sprite.id);
    sprite.mat4("uProjection", proj);
    sprite.i("uTexture", 0);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Allocating with no data first gives the buffer fresh storage, so the driver need not wait
    // for draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)),
                    sprites.data());
    glActiveTexture(GL_TEXTURE0);
    bool coverageSet = false;
    // A uniform keeps its value between uses of the program, so it is reset here to agree with
    // coverageSet.
    sprite.f("uCoverage", 0.0f);
    for (const auto& [first, count, tex, additive, coverage] : spriteBatches) {
        if (!count) continue;
        if (coverage != coverageSet) sprite.f("uCoverage", coverage ? 1.0f : 0.0f);
        coverageSet = coverage;
        if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        ++stats->drawCalls;
    }
}
void Renderer::Impl::textQuads(const FontAtlas& atlas, const std::vector<std::string>& lines, float x, float topY,
                   TextAnchor anchor, float boxWidth, const Vec4& color) {
    std::vector<GlyphQuad> glyphs;
    float baseline = topY - atlas.ascent();
    for (const std::string& line : lines) {
        const float w = atlas.measure(line);
        float x0 = x;
        if (anchor == TextAnchor::Center) x0 = x + (boxWidth - w) / 2;
        else if (anchor == TextAnchor::Right) x0 = x + boxWidth - w;
        glyphs.clear();
        // The pen is rounded to keep glyphs on whole pixels, but baseline itself stays unrounded,
        // so a fractional line height does not add up its rounding error over many lines.
        atlas.layoutLine(line, std::round(x0), std::round(baseline), glyphs);
        for (const GlyphQuad& g : glyphs) {
            const SpriteVertex a{g.x0, g.y0, 0, g.u0, g.v1, color.x, color.y, color.z, color.w};
            const SpriteVertex b{g.x1, g.y0, 0, g.u1, g.v1, color.x, color.y, color.z, color.w};
            const SpriteVertex c{g.x1, g.y1, 0, g.u1, g.v0, color.x, color.y, color.z, color.w};
            const SpriteVertex d{g.x0, g.y1, 0, g.u0, g.v0, color.x, color.y, color.z, color.w};
            sprites.insert(sprites.end(), {a, b, c, a, c, d});
        }
        baseline -= atlas.lineHeight();
    }
}

// Gathers the style of each non-empty text so that the atlases can build side by side. It needs to
// run ahead of drawOverlays(), where fonts.atlas() waits for any that are unfinished.
void Renderer::Impl::prepareFonts(const Gui* gui) {
    textStyles.clear();
    for (const Overlay& o : overlays)
        if (o.text && !o.text->text.empty()) textStyles.emplace_back(o.text->bold, o.text->fontSize);
    for (const WorldText* wt : worldTexts)
        if (!wt->text.empty()) textStyles.emplace_back(wt->bold, wt->fontSize);
    if (gui)
        for (const GuiLabel& l : gui->labels())
            if (!l.text.empty()) textStyles.emplace_back(l.style.bold, l.style.fontSize);
    fonts.prepare(textStyles);
}

void Renderer::Impl::drawOverlays(int W, int H, const Gui* gui) {
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    clearSprites();
    const auto drawOverlay = [&](const Overlay& o) {
        if (o.image) {
            ScreenImage& im = *o.image;
            const Rect r = im.drawnRect(W, H);
            if (r.width == 0 || r.height == 0) return;
            // 2 x tint: mid-grey (0.5) leaves the texture as drawn.
            const Vec4 c = im.color * 2.0f;
            beginSprites(texture(im.texture));
            const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
            const SpriteVertex a{x0, y0, 0, 0, 1, c.x, c.y, c.z, c.w};
            const SpriteVertex b{x1, y0, 0, 1, 1, c.x, c.y, c.z, c.w};
            const SpriteVertex cc{x1, y1, 0, 1, 0, c.x, c.y, c.z, c.w};
            const SpriteVertex d{x0, y1, 0, 0, 0, c.x, c.y, c.z, c.w};
            sprites.insert(sprites.end(), {a, b, cc, a, cc, d});
            closeSprites();
        } else {
            ScreenText& t = *o.text;
            if (t.text.empty()) return;
            const FontAtlas* atlas = fonts.atlas(t.bold, t.fontSize);
            if (!atlas) return;
            std::vector<std::string> lines;
            size_t start = 0;
            // The <= lets a trailing '\n' produce a last empty line: "a\n" gives "a" and "". Text
            // without a break ends the loop after one pass, as start becomes size + 1.
            while (start <= t.text.size()) {
                size_t end = t.text.find('\n', start);
                if (end == std::string::npos) end = t.text.size();
                lines.push_back(t.text.substr(start, end - start));
                start = end + 1;
            }
            if (t.maxWidth > 0) {
                const float widest = atlas->measure(t.text);
                if (widest > t.maxWidth) {
                    // Scales the font down in proportion: size 40, 400 pixels wide with a limit of
                    // 300, becomes 30. prepareFonts() knows only the size that was asked for, so
                    // this atlas may be built here on first use.
                    const int smaller = std::max(1, static_cast<int>(t.fontSize * t.maxWidth / widest));
                    atlas = fonts.atlas(t.bold, smaller);
                    if (!atlas) return;
                }
            }
            // The position is the vertical middle of the text block and
            // its left, centre or right end, as the anchor says.
            const float px = t.position.x * W + t.pixelOffset.x, py = t.position.y * H + t.pixelOffset.y;
            const float blockH = atlas->ascent() + atlas->descent() + (lines.size() - 1) * atlas->lineHeight();
            const TextAnchor anchor = t.anchor;
            beginText(*atlas);
            if (t.outline.w > 0) {
                // The rim: the text drawn in the outline's colour around its place.
                const float r = std::round(outlineWidth(atlas->pixelSize()));
                for (const Vec2 d : kOutlineDirections)
                    textQuads(*atlas, lines, px + d.x * r, py + blockH / 2 + d.y * r, anchor, 0,
                              {t.outline.x, t.outline.y, t.outline.z, t.outline.w * t.color.w});
            }
            textQuads(*atlas, lines, px, py + blockH / 2, anchor, 0, t.color);
            closeSprites();
        }
    };
    // Overlays in their order, the GUI labels over all but the top layer.
    auto o = overlays.begin();
    // Relies on overlays being sorted by z. The iterator is kept, and the loop after the labels
    // carries on from where this one stops.
    for (; o != overlays.end() && o->z < ScreenImage::kOverLabels; ++o) drawOverlay(*o);
    if (gui)
        for (const GuiLabel& l : gui->labels()) {
            if (l.text.empty()) continue;
            const FontAtlas* atlas = fonts.atlas(l.style.bold, l.style.fontSize);
            if (!atlas) continue;
            std::vector<std::string> lines = l.style.wordWrap && l.rect.width > 0
                                                 ? atlas->wrap(l.text, l.rect.width)
                                                 : atlas->wrap(l.text, 1e9f);
            const GuiAnchor al = l.style.alignment;
            const TextAnchor anchor = column(al) == 0   ? TextAnchor::Left
                                      : column(al) == 1 ? TextAnchor::Center
                                                        : TextAnchor::Right;
            const float blockH = atlas->ascent() + atlas->descent() + (lines.size() - 1) * atlas->lineHeight();
            const float top = static_cast<float>(H) - l.rect.y;  // rect's top edge, y up
            float textTop = top;
            // With y up, moving down subtracts. For a top edge at 500, a rect 40 high and a block
            // 20 high, the middle row starts at 500 - 10 = 490 and the bottom row at 500 - 40 + 20
            // = 480.
            if (row(al) == 1) textTop = top - (l.rect.height - blockH) / 2;
            else if (row(al) == 2) textTop = top - l.rect.height + blockH;
            const Vec4 c = l.style.textColor * l.color;
            beginText(*atlas);
            textQuads(*atlas, lines, l.rect.x, textTop, anchor, l.rect.width, c);
            closeSprites();
        }
    for (; o != overlays.end(); ++o) drawOverlay(*o);
    const Mat4 proj = glm::orthoRH_NO(0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H), -1.0f, 1.0f);
    drawSprites(proj);
    // Depth writes go back on because glClear obeys this mask too, and a later depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace fl::render
