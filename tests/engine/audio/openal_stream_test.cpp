// The music through OpenAL Soft, written to a file by its wave backend: a
// streamed clip keeps sounding long after its first queue of buffers has
// played out, so the device refills them from the decoder as it plays.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Vorbis.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// The backend writes an extensible-format header; the samples are 16-bit stereo.
audio::Clip pcmOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    audio::Clip c;
    c.channels = 2;
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return c;
    c.samples.resize((bytes.size() - data - 8) / 2);
    std::memcpy(c.samples.data(), bytes.data() + data + 8, c.samples.size() * 2);
    return c;
}

TEST(OpenAlStream, TheMusicKeepsPlayingPastItsFirstBuffers) {
    TempDir dir;
    const auto conf = dir.path() / "alsoft.conf", out = dir.path() / "out.wav";
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\nfrequency=44100\n"
                        << "[wave]\nfile=" << out.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::string why;
    auto device = audio::openOpenAlDevice(why);
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSOFT_CONF");
    ASSERT_TRUE(device) << why;

    auto music = std::make_shared<const audio::Clip>(
        audio::loadVorbis(std::filesystem::path(FLETCHER_GENERATED_DIR) / "sounds" / "bgloop.ogg"));
    audio::VoiceParams p;
    p.loop = true;
    device->start(1, music, p);
    // The backend writes in real time; the game ends a frame every 1/60 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until) {
        device->endFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    device->stop(1);
    device.reset();  // closes the file

    const audio::Clip heard = pcmOf(out);
    ASSERT_GT(heard.seconds(), 2.0) << "the backend wrote in real time";
    // The first queue holds about a second; the last half second is later.
    const double late = rms(heard, 0, heard.seconds() - 0.7, heard.seconds() - 0.2);
    EXPECT_GT(late, 0.01) << "the music ran dry after its first buffers";
    EXPECT_GT(rms(heard, 0, 0.1, 0.6), 0.01);
}

}  // namespace
}  // namespace fl::test
