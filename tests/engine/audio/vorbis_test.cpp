// Streamed music: an Ogg Vorbis clip mixes to the very samples of its fully
// decoded PCM, across a loop's restart and at another output rate, and a
// file that is not Ogg Vorbis is refused with a message that names it.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/Vorbis.h"

namespace fl::test {
namespace {

const std::filesystem::path kMenuTune = std::filesystem::path(FLETCHER_GENERATED_DIR) / "sounds" / "menuloop.ogg";

std::vector<float> mixed(std::shared_ptr<const audio::Clip> clip, int rate, double seconds) {
    audio::Mixer m(rate);
    audio::VoiceParams p;
    p.loop = true;
    m.start(std::move(clip), p);
    // In blocks of a game frame, as the audio system mixes.
    const size_t total = static_cast<size_t>(seconds * rate), block = static_cast<size_t>(rate / 60);
    std::vector<float> out(total * audio::Mixer::kChannels);
    for (size_t at = 0; at < total; at += block)
        m.render(&out[at * audio::Mixer::kChannels], std::min(block, total - at));
    return out;
}

struct RateCase {
    int rate;
};

class StreamedMusic : public ::testing::TestWithParam<RateCase> {};

TEST_P(StreamedMusic, MixesLikeItsDecodedSamplesAcrossTheLoop) {
    auto streamed = std::make_shared<audio::Clip>(audio::loadVorbis(kMenuTune));
    ASSERT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->samples.empty()) << "nothing decoded ahead";
    auto decoded = std::make_shared<audio::Clip>(audio::decodeAll(*streamed));
    ASSERT_EQ(decoded->frames(), streamed->frames());
    ASSERT_EQ(decoded->channels, 2);
    // Past the tune's end: the loop starts the stream over.
    const double seconds = streamed->seconds() + 1.5;
    const auto a = mixed(streamed, GetParam().rate, seconds), b = mixed(decoded, GetParam().rate, seconds);
    ASSERT_EQ(a.size(), b.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0u);
    double energy = 0;
    for (float v : a) energy += static_cast<double>(v) * v;
    EXPECT_GT(energy, 100.0) << "sound, not silence";
}

INSTANTIATE_TEST_SUITE_P(Rates, StreamedMusic, ::testing::Values(RateCase{44100}, RateCase{48000}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

TEST(VorbisFile, WhatIsNotOggVorbisIsRefusedByName) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::ifstream in(kMenuTune, std::ios::binary);
    std::vector<uint8_t> real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(real.size(), 4096u);
    std::vector<uint8_t> headless(real.begin(), real.begin() + 200);  // cut inside its headers
    const Case cases[] = {
        {"empty.ogg", {}, "not an Ogg file"},
        {"riff.ogg", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not an Ogg file"},
        {"garbage.ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, "not a readable Ogg Vorbis stream"},
        {"cut.ogg", headless, "not a readable Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            audio::parseVorbis(c.bytes, c.what);
            ADD_FAILURE() << "accepted";
        } catch (const audio::WavError& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A file cut short past its headers plays what it has.
    std::vector<uint8_t> half(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(real.size() / 2));
    const audio::Clip c = audio::parseVorbis(half, "half.ogg");
    const audio::Clip whole = audio::parseVorbis(real, "whole.ogg");
    EXPECT_LT(c.frames(), whole.frames());
    EXPECT_GT(audio::decodeAll(c).frames(), 0u);
}

// The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, not reflected), so
// that a header changed below still reaches the decoder.
uint32_t oggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// A comment header that claims 1.77e9 comments took 1.1 GiB and crashed the
// decoder the game once compiled in: now it is refused, by name.
TEST(VorbisFile, AHeaderClaimingBillionsOfCommentsIsRefused) {
    std::ifstream in(kMenuTune, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string marker = "\x03vorbis";
    const auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(found, bytes.end());
    const size_t comment = static_cast<size_t>(found - bytes.begin());
    uint32_t vendor = 0;
    std::memcpy(&vendor, &bytes[comment + 7], 4);
    const size_t count = comment + 11 + vendor;
    size_t page = comment;
    while (page > 0 && std::memcmp(&bytes[page], "OggS", 4) != 0) --page;
    // The count set, and the page's checksum made again over the changed bytes.
    auto claiming = [&](uint32_t comments) {
        std::vector<uint8_t> out = bytes;
        std::memcpy(&out[count], &comments, 4);
        const size_t segments = out[page + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += out[page + 27 + i];
        std::memset(&out[page + 22], 0, 4);
        const uint32_t crc = oggCrc(&out[page], 27 + segments + body);
        std::memcpy(&out[page + 22], &crc, 4);
        return out;
    };
    uint32_t real = 0;
    std::memcpy(&real, &bytes[count], 4);
    EXPECT_NO_THROW(audio::parseVorbis(claiming(real), "same.ogg")) << "the page rebuilt as it was still reads";
    bytes = claiming(1770000000u);
    try {
        audio::parseVorbis(bytes, "comments.ogg");
        ADD_FAILURE() << "accepted";
    } catch (const audio::WavError& e) {
        EXPECT_NE(std::string(e.what()).find("comments.ogg: not a readable Ogg Vorbis stream"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace fl::test
