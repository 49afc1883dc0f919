/*
 * Decodes Ogg Vorbis held in memory through libvorbisfile. parseVorbis opens the bytes once to
 * check layout, rate and length, then returns a clip that still holds them compressed. A
 * VorbisDecoder shares those bytes but keeps its own reading position, so several can play one
 * clip independently. VorbisWindow puts a block buffer over a decoder for access by frame index,
 * and decodeAll drains a decoder into plain samples.
 */
#include "engine/audio/Vorbis.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <vorbis/vorbisfile.h>

#include "engine/core/FileLimits.h"

namespace fl::audio {

namespace {

// libvorbisfile reads through these from the bytes in memory.
struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Hands out whole items only, as fread does: with 10 bytes left and size 4 it copies 8 and returns
// 2. Zero tells libvorbisfile the data has ended.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t left = s->bytes->size() - s->at;
    const size_t items = std::min(count, left / size);
    std::memcpy(out, s->bytes->data() + s->at, items * size);
    s->at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at) : size;
    // Compared by subtraction so a huge offset cannot overflow the sum. Landing exactly on the end
    // is allowed, which keeps the subtraction in readMemory from wrapping.
    if (offset > size - base || base + offset < 0) return -1;
    s->at = static_cast<size_t>(base + offset);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

// No close callback: the bytes belong to the shared vector, not to libvorbisfile.
constexpr ov_callbacks kFromMemory = {readMemory, seekMemory, nullptr, tellMemory};

}  // namespace

struct VorbisDecoder::Stream {
    MemoryStream source;
    OggVorbis_File file{};
};

VorbisDecoder::VorbisDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes) : bytes_(std::move(bytes)) {
    if (!bytes_ || bytes_->empty()) return;
    // On the heap because libvorbisfile keeps the address of source; moving the pointer into
    // stream_ leaves that address unchanged. On failure stream_ stays null, and read then returns
    // 0.
    auto s = std::make_unique<Stream>();
    s->source.bytes = bytes_.get();
    if (ov_open_callbacks(&s->source, &s->file, nullptr, 0, kFromMemory) != 0) return;
    const vorbis_info* info = ov_info(&s->file, -1);
    channels_ = info ? info->channels : 0;
    stream_ = std::move(s);
}

VorbisDecoder::~VorbisDecoder() {
    if (stream_) ov_clear(&stream_->file);
}

size_t VorbisDecoder::read(int16_t* out, size_t frames) {
    if (!stream_ || frames == 0 || channels_ <= 0) return 0;
    const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
    char* into = reinterpret_cast<char*>(out);
    size_t got = 0;
    int holes = 0;
    while (got < frames) {
        int section = 0;
        // ov_read takes an int length and may return less than asked, hence the cap and the loop.
        const size_t want = std::min<size_t>((frames - got) * frameBytes, 1 << 20);
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
        const long n = ov_read(&stream_->file, into + got * frameBytes, static_cast<int>(want), 0, 2, 1, &section);
        // The count covers one call: 63 gaps are skipped, the 64th ends the read with what it has.
        if (n == OV_HOLE && ++holes < 64) continue;  // a gap in damaged data: decoding goes on after it
        if (n <= 0) break;
        // A chained stream whose next link has another layout would not fit
        // the buffer as laid out: the clip ends there.
        const vorbis_info* info = ov_info(&stream_->file, section);
        if (!info || info->channels != channels_) break;
        got += static_cast<size_t>(n) / frameBytes;
    }
    return got;
}

void VorbisDecoder::seek(size_t frame) {
    if (!stream_) return;
    // If the exact seek fails, decoding restarts from the first byte.
    if (ov_pcm_seek(&stream_->file, static_cast<ogg_int64_t>(frame)) != 0) ov_raw_seek(&stream_->file, 0);
}

VorbisWindow::VorbisWindow(const Clip& clip)
    : decoder_(clip.vorbis), channels_(static_cast<size_t>(std::max(1, clip.channels))),
      buffer_((kChunk + 1) * channels_, 0) {}

// Going forward, the first window holds frames 0 to 4095; asking for 4096 makes it 4095 to 8190.
const int16_t* VorbisWindow::frame(size_t index) {
    if (index < first_ || index >= first_ + count_) fill(index);
    if (index >= first_ + count_) return &buffer_[kChunk * channels_];  // past the end: the silent spare frame
    return &buffer_[(index - first_) * channels_];
}

void VorbisWindow::fill(size_t index) {
    size_t keep = 0;
    if (count_ > 0 && index == first_ + count_) {
        // Next in line: the last frame stays, for interpolating across the edge.
        std::copy_n(&buffer_[(count_ - 1) * channels_], channels_, buffer_.begin());
        first_ += count_ - 1;
        keep = 1;
    } else {
        // A jump, or the first use: nothing held is kept.
        decoder_.seek(index);
        first_ = index;
    }
    // At most kChunk frames are written, so the spare frame after them stays zero.
    count_ = keep + decoder_.read(&buffer_[keep * channels_], kChunk - keep);
}

Clip parseVorbis(std::vector<uint8_t> bytes, std::string_view what) {
    const std::string name(what);
    if (bytes.size() < 4 || std::string(bytes.begin(), bytes.begin() + 4) != "OggS")
        throw WavError(name + ": not an Ogg file");
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    MemoryStream source{shared.get()};
    OggVorbis_File file{};
    const int error = ov_open_callbacks(&source, &file, nullptr, 0, kFromMemory);
    if (error != 0)
        throw WavError(name + ": not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    // Copied, since ov_clear frees the original. The checks that throw wait until after that call,
    // so none leaks the decoder state.
    const vorbis_info info = *ov_info(&file, -1);
    // Every link of a chained file must share the first one's layout.
    bool uniform = true;
    for (long link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* other = ov_info(&file, static_cast<int>(link));
        uniform = uniform && other && other->channels == info.channels && other->rate == info.rate;
    }
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    ov_clear(&file);
    if (!uniform) throw WavError(name + ": its chained streams differ in channels or rate");
    if (info.channels != 1 && info.channels != 2)
        throw WavError(name + ": " + std::to_string(info.channels) + " channels (mono or stereo only)");
    if (info.rate < 8000 || info.rate > 192000)
        throw WavError(name + ": sample rate " + std::to_string(info.rate) + " out of range");
    // Also catches the negative error code ov_pcm_total can return.
    if (frames <= 0) throw WavError(name + ": no sound in it");
    if (static_cast<double>(frames) > limits::kSoundSeconds * static_cast<double>(info.rate))
        throw WavError(name + ": longer than " + std::to_string(static_cast<int>(limits::kSoundSeconds)) + " s");
    Clip c;
    c.sampleRate = static_cast<int>(info.rate);
    c.channels = info.channels;
    c.vorbis = std::move(shared);
    c.streamFrames = static_cast<size_t>(frames);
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
    // Trims the tail when fewer frames decode than the stream declared.
    c.samples.resize(d.read(c.samples.data(), streamed.streamFrames) * static_cast<size_t>(c.channels));
    return c;
}

}  // namespace fl::audio
