#pragma once
// Sound clips in memory and the WAV files they come from: PCM 16-bit, mono
// or stereo, any sample rate. A malformed file is refused with a message
// that names the file and what is wrong with it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fl::audio {

class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Clip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved; empty when streamed
    // A streamed clip (the music, from Ogg Vorbis): its compressed bytes,
    // decoded as it plays (engine/audio/Vorbis.h).
    std::shared_ptr<const std::vector<uint8_t>> vorbis;
    size_t streamFrames = 0;
    bool streamed() const { return vorbis != nullptr; }
    size_t frames() const {
        if (streamed()) return streamFrames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

// `what` names the source in error messages (usually the file's path).
Clip parseWav(std::span<const uint8_t> bytes, std::string_view what);
Clip loadWav(const std::filesystem::path& file);  // throws WavError
// A sound file's bytes, whatever its format; throws WavError naming it.
std::vector<uint8_t> readSoundFile(const std::filesystem::path& file);

// Encodes interleaved PCM 16 as a canonical 44-byte-header WAV.
std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate, int channels);
bool writeWav(const std::filesystem::path& file, std::span<const int16_t> samples, int sampleRate, int channels);

// A WAV written as it grows (the recorded mix). The header's sizes are
// brought up to date every second of sound and on close, so a run that is
// killed still leaves a readable file.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::filesystem::path& file, int sampleRate, int channels);
    void write(std::span<const int16_t> samples);
    void close();
    void flush() { if (file_) patchHeader(); }
    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return channels_ ? samplesWritten_ / static_cast<uint64_t>(channels_) : 0; }

private:
    void patchHeader();
    std::FILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    uint64_t samplesWritten_ = 0;
    uint64_t samplesSincePatch_ = 0;
};

}  // namespace fl::audio
