// WAV files (the sound effects): any bytes are refused or read whole.
#include <span>

#include "engine/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)fl::audio::parseWav(std::span<const uint8_t>(data, size), "fuzz.wav");
    } catch (const fl::audio::WavError&) {
    }
    return 0;
}
