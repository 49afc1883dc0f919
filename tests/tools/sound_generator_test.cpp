// The sound generator's output: every clip the game asks for, each a valid
// 44.1 kHz 16-bit WAV (effects) or Ogg Vorbis stream (music) of a sensible
// length, audible, unclipped and free of
// clicks at its ends; the music loops join without a seam;
// and a second run writes the very same bytes.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Vorbis.h"
#include "engine/audio/Wav.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

struct ClipSpec {
    const char* name;
    double minSeconds, maxSeconds;
    int channels;
    bool loops;  // joins end to start: no fade to zero at the ends
};

const ClipSpec kClips[] = {
    {"Click", 0.02, 0.15, 1, false},        {"bowpull", 0.5, 0.75, 1, false},
    {"bowrelease", 0.3, 1.2, 1, false},     {"arrowhit", 0.15, 0.8, 1, false},
    {"targethit", 0.2, 1.0, 1, false},      {"bottleburst", 0.4, 1.5, 1, false},
    {"potburst", 0.4, 1.5, 1, false},       {"levelcomplete", 1.6, 2.4, 1, false},
    {"LEVELFAIL", 1.2, 1.8, 1, false},      {"LEVELFAIL2", 0.7, 1.3, 1, false},
    {"HitPerson", 0.2, 0.8, 1, false},      {"beep", 0.9, 1.1, 1, false},
    {"menuloop", 10.0, 20.0, 2, true},       {"bgloop", 30.0, 60.0, 2, true},
    {"cannon", 0.8, 3.0, 1, false},         {"appleburst", 0.3, 0.9, 1, false},
};

void PrintTo(const ClipSpec& s, std::ostream* os) { *os << s.name; }

// The music (stereo) ships as Ogg Vorbis, the effects as WAV.
std::string fileName(const ClipSpec& s) { return std::string(s.name) + (s.channels == 2 ? ".ogg" : ".wav"); }

std::filesystem::path generatedFile(const std::string& file) {
    return std::filesystem::path(FLETCHER_GENERATED_DIR) / "sounds" / file;
}

std::filesystem::path generated(const std::string& name) {
    const auto ogg = generatedFile(name + ".ogg");
    return std::filesystem::exists(ogg) ? ogg : generatedFile(name + ".wav");
}

// The clip as PCM, whichever way it is stored.
audio::Clip loadGenerated(const std::string& name) {
    const auto file = generated(name);
    return file.extension() == ".ogg" ? audio::decodeAll(audio::loadVorbis(file)) : audio::loadWav(file);
}

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int largestStep(const audio::Clip& c, int channel) {
    int m = 0;
    for (size_t i = 1; i < c.frames(); ++i)
        m = std::max(m, std::abs(c.samples[i * c.channels + channel] - c.samples[(i - 1) * c.channels + channel]));
    return m;
}

class GeneratedClip : public ::testing::TestWithParam<ClipSpec> {};

TEST_P(GeneratedClip, IsAValidAudibleUnclippedSound) {
    const ClipSpec& spec = GetParam();
    const auto file = generatedFile(fileName(spec));
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    audio::Clip c;
    ASSERT_NO_THROW(c = loadGenerated(spec.name));
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_EQ(c.channels, spec.channels);
    EXPECT_GE(c.seconds(), spec.minSeconds);
    EXPECT_LE(c.seconds(), spec.maxSeconds);

    // Headroom: nothing at or near full scale, so nothing was clipped.
    EXPECT_LE(peakOf(c), 0.95);
    // Loudness is balanced by each clip's loudest moments (docs/mix.md); dense
    // stings sit lower in peak than sharp effects do.
    EXPECT_GE(peakOf(c), 0.2) << "too quiet to hear";
    for (int ch = 0; ch < c.channels; ++ch) {
        const double level = rms(c, ch, 0, c.seconds());
        EXPECT_GT(level, 0.03) << "channel " << ch;
        EXPECT_LT(level, 0.45) << "channel " << ch;
    }
    if (!spec.loops) {
        // Starts and ends at rest: no click when it starts or stops.
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_LE(std::abs(c.samples[ch]), 0.02 * 32768) << "first sample, channel " << ch;
            EXPECT_LE(std::abs(c.samples[c.samples.size() - c.channels + ch]), 0.01 * 32768)
                << "last sample, channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedClip, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

class GeneratedMusic : public ::testing::TestWithParam<const char*> {};

// Both music loops play over and over: the join is no seam, and the music
// sits soft under the effects.
TEST_P(GeneratedMusic, LoopsWithoutASeamAndStaysSoft) {
    const audio::Clip c = loadGenerated(GetParam());
    ASSERT_EQ(c.channels, 2);
    const size_t last = c.frames() - 1;
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        // The step from the last sample to the first is no bigger than the
        // steps inside the music; sound carries on across the join.
        const int join = std::abs(c.samples[ch] - c.samples[last * 2 + ch]);
        EXPECT_LE(join, largestStep(c, ch) / 2);
        EXPECT_GT(rms(c, ch, 0, 0.05), 0.02) << "no silence at the start";
        EXPECT_GT(rms(c, ch, c.seconds() - 0.05, c.seconds()), 0.02) << "no silence before the repeat";
        // Soft instruments: the sample-to-sample change stays small against
        // the level, as it does for tones below ~1.5 kHz.
        double sum = 0, diff = 0;
        for (size_t i = 1; i < c.frames(); ++i) {
            const double v = c.samples[i * 2 + ch], d = v - c.samples[(i - 1) * 2 + ch];
            sum += v * v;
            diff += d * d;
        }
        EXPECT_LT(std::sqrt(diff / sum), 0.2);
    }
    EXPECT_LE(peakOf(c), 0.8) << "music sits below the effects";
}

INSTANTIATE_TEST_SUITE_P(Loops, GeneratedMusic, ::testing::Values("menuloop", "bgloop"),
                         [](const auto& info) { return std::string(info.param); });

TEST(GeneratedEffects, TheWarningBeepIsOneCleanTone) {
    // Nearly all its power is in one sine at its pitch.
    const audio::Clip c = loadGenerated("beep");
    // The tick, up to where the rest of its second is silent.
    size_t n = c.frames();
    while (n > 0 && c.samples[n - 1] == 0) --n;
    ASSERT_LT(n, c.frames() / 2) << "a short tick, then silence";
    double re = 0, im = 0, total = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = c.samples[i] / 32768.0, ph = 2 * M_PI * 880 * static_cast<double>(i) / c.sampleRate;
        re += v * std::cos(ph);
        im += v * std::sin(ph);
        total += v * v;
    }
    const double tone = 2 * (re * re + im * im) / static_cast<double>(n);
    EXPECT_GT(tone / total, 0.9);
}

TEST(SoundGenerator, WritesEveryClipAndTheSameBytesEveryRun) {
    TempDir out;
    const auto tool = std::filesystem::path(FLETCHER_BINARY).parent_path() / "fletcher_assets";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    // The sounds alone, as the bench times them: the textures are left out.
    const std::string cmd = tool.string() + " " + out.path().string() + " sounds >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    std::set<std::string> expected, written;
    for (const ClipSpec& s : kClips) expected.insert(fileName(s));
    for (const auto& e : std::filesystem::directory_iterator(out.path() / "sounds"))
        written.insert(e.path().filename().string());
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(std::filesystem::is_empty(out.path() / "textures"));
    for (const ClipSpec& s : kClips) {
        const std::string name = fileName(s);
        EXPECT_EQ(bytesOf(out.path() / "sounds" / name), bytesOf(generatedFile(name))) << name << " differs between runs";
    }
}

}  // namespace
}  // namespace fl::test
