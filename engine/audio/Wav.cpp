/*
 * Turns WAV bytes into clips and samples back into WAV bytes. Loading reads a file under a size
 * limit, walks its chunks and copies the samples out, throwing WavError for what it refuses.
 * Writing goes two ways that share one header builder: a whole buffer encoded in memory, or a
 * growing file whose header is rewritten in place. The growing file must be opened first; until
 * then its writes do nothing.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"

namespace fl::audio {

namespace {

// The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 does not
// fit a signed int. Four bytes must be readable at p.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data; dataBytes
// above 0xFFFFFFFF - 36 would wrap that sum. Stereo at 44100 gives a byte rate of 176400 and a
// frame of 4 bytes.
std::vector<uint8_t> header(uint32_t dataBytes, int sampleRate, int channels) {
    std::vector<uint8_t> h;
    h.reserve(44);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    put32(h, 36 + dataBytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, static_cast<uint16_t>(channels));
    put32(h, static_cast<uint32_t>(sampleRate));
    put32(h, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(h, static_cast<uint16_t>(channels * 2));
    put16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, dataBytes);
    return h;
}

[[noreturn]] void fail(std::string_view what, const std::string& why) {
    throw WavError(std::string(what) + ": " + why);
}

}  // namespace

Clip parseWav(std::span<const uint8_t> bytes, std::string_view what) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail(what, "not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    Clip clip;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = u32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body within the buffer, so this subtraction can't wrap, however
        // large a size the chunk claims.
        if (size > bytes.size() - body)
            fail(what, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) fail(what, "format chunk too short");
            const uint16_t format = u16(chunk + 8);
            const uint16_t channels = u16(chunk + 10);
            const uint32_t rate = u32(chunk + 12);
            const uint16_t bits = u16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            const bool extensiblePcm = format == 0xFFFE && size >= 40 && u16(chunk + 8 + 24) == 1;
            if (format != 1 && !extensiblePcm) fail(what, "unsupported encoding " + std::to_string(format) + " (only PCM)");
            if (bits != 16) fail(what, "unsupported sample size " + std::to_string(bits) + " bits (only 16)");
            if (channels != 1 && channels != 2) fail(what, "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)");
            if (rate < 1000 || rate > 192000) fail(what, "implausible sample rate " + std::to_string(rate));
            clip.channels = channels;
            clip.sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only noted for now, since the format chunk may come later; a second data chunk would
            // replace the first.
            data = chunk + 8;
            dataBytes = size;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next starts at 26. If the last chunk
        // lacks its padding, pos lands one past the end and the loop stops.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) fail(what, "no format chunk");
    if (!data) fail(what, "no data chunk");
    const size_t frameBytes = static_cast<size_t>(clip.channels) * 2;
    // Stereo frames take 4 bytes, so 6 bytes of data are refused; zero bytes pass and give an
    // empty clip.
    if (dataBytes % frameBytes != 0) fail(what, "data size " + std::to_string(dataBytes) + " is not a whole number of frames");
    clip.samples.resize(dataBytes / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(u16(data + 2 * i));
    return clip;
}

std::vector<uint8_t> readSoundFile(const std::filesystem::path& file) {
    FileRead read = readRegularFile(file, limits::kSoundFileBytes);
    if (read.fault == ReadFault::TooLarge) throw WavError(file.string() + ": " + read.why());
    if (!read.bytes) throw WavError(file.string() + ": cannot be read (" + read.why() + ")");
    return std::move(*read.bytes);
}

Clip loadWav(const std::filesystem::path& file) {
    Clip clip = parseWav(readSoundFile(file), file.string());
    clip.name = file.stem().string();
    return clip;
}

std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate, int channels) {
    std::vector<uint8_t> out = header(static_cast<uint32_t>(samples.size() * 2), sampleRate, channels);
    out.reserve(out.size() + samples.size() * 2);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

bool writeWav(const std::filesystem::path& file, std::span<const int16_t> samples, int sampleRate, int channels) {
    const std::vector<uint8_t> bytes = encodeWav(samples, sampleRate, channels);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WavWriter::open(const std::filesystem::path& file, int sampleRate, int channels) {
    // Finishes a file still open before its rate and channel count are overwritten, as its last
    // header needs them.
    close();
    file_ = std::fopen(file.string().c_str(), "wb");
    if (!file_) return false;
    sampleRate_ = sampleRate;
    channels_ = channels;
    samplesWritten_ = samplesSincePatch_ = 0;
    patchHeader();
    return true;
}

void WavWriter::write(std::span<const int16_t> samples) {
    if (!file_ || samples.empty()) return;
    // The format is little-endian; so is every machine this game targets.
    std::fwrite(samples.data(), sizeof(int16_t), samples.size(), file_);
    samplesWritten_ += samples.size();
    samplesSincePatch_ += samples.size();
    // Counts samples over both channels: stereo at 44100 is patched once 88200 have gathered.
    if (samplesSincePatch_ >= static_cast<uint64_t>(sampleRate_ * channels_)) patchHeader();
}

void WavWriter::patchHeader() {
    const uint64_t bytes = samplesWritten_ * 2;
    // Past the 32-bit limit the sizes stay at the largest value that doesn't wrap in header().
    const auto h = header(static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFFu - 36)), sampleRate_, channels_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    // Samples are written at the current position, so without this seek the next ones would
    // overwrite the first.
    std::fseek(file_, 0, SEEK_END);
    std::fflush(file_);
    samplesSincePatch_ = 0;
}

void WavWriter::close() {
    if (!file_) return;
    patchHeader();
    std::fclose(file_);
    // Makes a second close, such as the destructor's, do nothing.
    file_ = nullptr;
}

}  // namespace fl::audio
