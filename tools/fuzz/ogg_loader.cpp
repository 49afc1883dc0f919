// Ogg Vorbis files (the music): any bytes are refused or decode, within their limits.
#include <vector>

#include "engine/audio/Vorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const fl::audio::Clip clip = fl::audio::parseVorbis(std::vector<uint8_t>(data, data + size), "fuzz.ogg");
        // Streamed as the mixer streams it: a window read ahead, a loop's jump back.
        fl::audio::VorbisWindow window(clip);
        for (size_t i = 0; i < 20000; i += 7) (void)window.frame(i);
        (void)window.frame(0);
    } catch (const fl::audio::WavError&) {
    }
    return 0;
}
