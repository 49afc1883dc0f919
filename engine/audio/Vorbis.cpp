/*
 * Streams Ogg Vorbis sound from compressed bytes held in memory. parseVorbis opens the bytes once
 * to check them and learn rate, channels and length, then returns a Clip that shares the bytes and
 * holds no samples. A VorbisWindow opens its own decoder on such a Clip and keeps a short run of
 * decoded frames, so several windows can play one clip at separate positions. decodeAll runs a
 * decoder from start to end to get plain PCM.
 */
#include "engine/audio/Vorbis.h"

#include <algorithm>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace fl::audio {

VorbisDecoder::VorbisDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes) : bytes_(std::move(bytes)) {
    if (!bytes_ || bytes_->empty()) return;
    int error = 0;
    // The decoder reads from this memory without copying it, so bytes_ must stay alive until the
    // destructor has closed v_.
    v_ = stb_vorbis_open_memory(bytes_->data(), static_cast<int>(bytes_->size()), &error, nullptr);
    if (v_) channels_ = stb_vorbis_get_info(v_).channels;
}

VorbisDecoder::~VorbisDecoder() {
    if (v_) stb_vorbis_close(v_);
}

size_t VorbisDecoder::read(int16_t* out, size_t frames) {
    if (!v_ || frames == 0) return 0;
    size_t got = 0;
    while (got < frames) {
        // The call takes its room in shorts but answers in frames per channel, hence the
        // multiplication here and the plain addition below.
        const int n = stb_vorbis_get_samples_short_interleaved(
            v_, channels_, out + got * static_cast<size_t>(channels_), static_cast<int>((frames - got) * channels_));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

void VorbisDecoder::seek(size_t frame) {
    if (!v_) return;
    if (frame == 0) stb_vorbis_seek_start(v_);
    else stb_vorbis_seek(v_, static_cast<unsigned>(frame));
}

VorbisWindow::VorbisWindow(const Clip& clip)
    : decoder_(clip.vorbis), channels_(static_cast<size_t>(std::max(1, clip.channels))),
      buffer_((kChunk + 1) * channels_, 0) {}

const int16_t* VorbisWindow::frame(size_t index) {
    if (index < first_ || index >= first_ + count_) fill(index);
    // The spare frame lies after the kChunk frames that fill may write, so it keeps its initial
    // zeros.
    if (index >= first_ + count_) return &buffer_[kChunk * channels_];  // past the end: the silent spare frame
    return &buffer_[(index - first_) * channels_];
}

void VorbisWindow::fill(size_t index) {
    size_t keep = 0;
    // With frames 0 to 4095 held, asking for 4096 moves frame 4095 to the front and reads 4095
    // more, so the window becomes 4095 to 8190 without a seek.
    if (count_ > 0 && index == first_ + count_) {
        // Next in line: the last frame stays, for interpolating across the edge.
        std::copy_n(&buffer_[(count_ - 1) * channels_], channels_, buffer_.begin());
        first_ += count_ - 1;
        keep = 1;
    } else {
        decoder_.seek(index);
        first_ = index;
    }
    count_ = keep + decoder_.read(&buffer_[keep * channels_], kChunk - keep);
}

Clip parseVorbis(std::vector<uint8_t> bytes, std::string_view what) {
    const std::string name(what);
    if (bytes.size() < 4 || std::string(bytes.begin(), bytes.begin() + 4) != "OggS")
        throw WavError(name + ": not an Ogg file");
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(shared->data(), static_cast<int>(shared->size()), &error, nullptr);
    if (!v) throw WavError(name + ": not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    // Closed before the checks below, so that a throw from them does not leak the decoder; info is
    // a copy and outlives it.
    stb_vorbis_close(v);
    if (info.channels != 1 && info.channels != 2)
        throw WavError(name + ": " + std::to_string(info.channels) + " channels (mono or stereo only)");
    if (info.sample_rate < 8000 || info.sample_rate > 192000)
        throw WavError(name + ": sample rate " + std::to_string(info.sample_rate) + " out of range");
    if (frames == 0) throw WavError(name + ": no sound in it");
    Clip c;
    c.sampleRate = static_cast<int>(info.sample_rate);
    c.channels = info.channels;
    c.vorbis = std::move(shared);
    c.streamFrames = frames;
    return c;
}

Clip loadVorbis(const std::filesystem::path& file) { return parseVorbis(readSoundFile(file), file.string()); }

Clip decodeAll(const Clip& streamed) {
    if (!streamed.streamed()) return streamed;
    Clip c;
    c.name = streamed.name;
    c.sampleRate = streamed.sampleRate;
    c.channels = streamed.channels;
    c.samples.resize(streamed.streamFrames * static_cast<size_t>(streamed.channels));
    VorbisDecoder d(streamed.vorbis);
    // Cuts the buffer to the frames really decoded, in case the stream yields fewer than its
    // stated length.
    c.samples.resize(d.read(c.samples.data(), streamed.streamFrames) * static_cast<size_t>(c.channels));
    return c;
}

}  // namespace fl::audio
