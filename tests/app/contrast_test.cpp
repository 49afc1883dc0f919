// The texts drawn straight over the 3D view (the play screen's arrow count
// and clock, classic mode's distance, the range's) read at 4.5:1 or better
// against what is behind them, measured on real frames: the light and dark
// ends of the pixels in each text's box, as relative luminance.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/TextureImage.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

// Undoes the sRGB curve for one channel byte, since luminance weights apply to linear light: 128
// is 0.502 of full scale but comes out near 0.216.
double linear(unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Reads the first three bytes of an RGBA pixel and skips alpha. The weights add up to 1, so black
// gives 0 and white 1.
double luminance(const unsigned char* p) {
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast of a text's box: its lightest and darkest twentieth.
double contrastOf(const fl::render::TextureImage& shot, const nlohmann::json& text) {
    const std::string s = text["text"];
    // The width is an estimate, 0.62 of the font size for each byte of the text; no glyph is
    // measured.
    const float size = text["fontSize"], width = 0.62f * size * static_cast<float>(s.size());
    const float cx = static_cast<float>(text["position"][0]) * static_cast<float>(shot.width);
    // Positions are fractions of the screen with y growing upward, so cy counts pixels from the
    // bottom edge.
    const float cy = static_cast<float>(text["position"][1]) * static_cast<float>(shot.height);
    const std::string anchor = text.value("anchor", "left");
    const float left = anchor == "center" ? cx - width / 2 : anchor == "right" ? cx - width : cx;
    std::vector<double> lum;
    for (int y = static_cast<int>(cy - 0.6f * size); y < static_cast<int>(cy + 0.6f * size); ++y)
        for (int x = static_cast<int>(left); x < static_cast<int>(left + width); ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const int row = shot.height - 1 - y;  // the picture's rows run from the top
            lum.push_back(luminance(&shot.rgba[(static_cast<size_t>(row) * shot.width + x) * 4]));
        }
    // A box that is off the screen, or almost so, returns 0 and fails the 4.5 check instead of
    // passing unmeasured.
    if (lum.size() < 20) return 0;
    std::sort(lum.begin(), lum.end());
    // Skipping a twentieth at each end keeps stray pixels from deciding the result: of 1000 sorted
    // values, these are numbers 50 and 949.
    const double dark = lum[lum.size() / 20], light = lum[lum.size() - 1 - lum.size() / 20];
    // The 0.05 keeps a black background from dividing by zero; white on black gives 21, a flat box
    // 1.
    return (light + 0.05) / (dark + 0.05);
}

struct Screen {
    const char* name;
    const char* args;
    std::vector<std::string> texts;
};

TEST(Contrast, TextsOverThe3DViewReadAtFourAndAHalfToOne) {
    std::string error;
    ASSERT_TRUE(fl::test::PrivateDisplay::ensure(error)) << error;
    const Screen screens[] = {
        {"play", "--scene InGame --set Level=2 --state MenuManager.classicMode=false", {"arrowcount", "TimerText"}},
        {"classic", "--scene classicmode --state MenuManager.classicMode=true", {"arrowcount", "Distance"}},
        {"range", "--scene range --set Level=3", {"arrowcount", "TimerText"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        fl::test::TempDir dir;
        const auto shot = dir.path() / "shot.png";
        const auto input = dir.path() / "input.txt";
        std::ofstream(input) << "120 screenshot " << shot.string() << "\n";
        // The dump comes at frame 121, one after the picture, so the boxes fit only texts that
        // hold still between the two.
        const auto r = fl::test::runGame(std::string("--save :memory: --no-ads --screen 1280x720 --frames 121 ") +
                                             screen.args + " --input " + input.string(),
                                         dir.path() / "d.json");
        ASSERT_EQ(r.status, 0) << r.output;
        const auto picture = fl::render::readTextureImage(shot, false);
        ASSERT_TRUE(picture.ok());
        for (const std::string& name : screen.texts) {
            // Points into r.dump, so r has to outlive it; if a name occurs twice, the last entry
            // is measured.
            const nlohmann::json* text = nullptr;
            for (const auto& t : r.dump["texts"])
                if (t["name"] == name) text = &t;
            ASSERT_NE(text, nullptr) << name;
            EXPECT_GE(contrastOf(picture, *text), 4.5) << name << " \"" << (*text)["text"].get<std::string>() << "\"";
        }
    }
}

}  // namespace
