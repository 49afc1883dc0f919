#pragma once
// Ogg Vorbis sound: the music is kept compressed in memory and decoded as it
// plays, a few thousand frames at a time, instead of being decoded whole at
// start. A file that is not Ogg Vorbis is refused with a message that names
// it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/Wav.h"

namespace fl::audio {

// One reading position in a streamed clip's bytes.
class VorbisDecoder {
public:
    explicit VorbisDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    bool ok() const { return stream_ != nullptr; }
    int channels() const { return channels_; }
    // Up to `frames` frames, interleaved, from the current place; fewer
    // (0 at the end) when the clip runs out.
    size_t read(int16_t* out, size_t frames);
    void seek(size_t frame);

private:
    struct Stream;  // libvorbisfile's state, kept out of this header
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::unique_ptr<Stream> stream_;
    int channels_ = 0;
};

// Frames of a streamed clip by index, for the mixer, which reads them
// almost always in order: a window decoded ahead, with a jump back only
// when a loop starts over.
class VorbisWindow {
public:
    explicit VorbisWindow(const Clip& clip);
    // The frame at `index` (one sample per channel); silence past the end.
    // Valid until the next call.
    const int16_t* frame(size_t index);

private:
    void fill(size_t index);
    static constexpr size_t kChunk = 4096;
    VorbisDecoder decoder_;
    size_t channels_;
    std::vector<int16_t> buffer_;
    size_t first_ = 0, count_ = 0;  // frames held: [first_, first_ + count_)
};

// A streamed clip from an .ogg file's bytes; `what` names it in errors.
Clip parseVorbis(std::vector<uint8_t> bytes, std::string_view what);
Clip loadVorbis(const std::filesystem::path& file);  // throws WavError
// The whole clip as PCM (tools, tests and the recorded mix's checks).
Clip decodeAll(const Clip& streamed);

}  // namespace fl::audio
