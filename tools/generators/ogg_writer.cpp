// Stereo music encoded as Ogg Vorbis (libvorbisenc), which the game streams
// as it plays: a tenth of the WAV's size on disk and nothing decoded ahead.
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <algorithm>
#include <utility>

#include "tools/generators/sound_synth.h"

namespace fl::gen::snd {

namespace {
// Variable bit rate: the encoder holds this quality and lets the rate move with the music.
constexpr float kQuality = 0.5f;  // about 160 kbit/s for stereo at 44.1 kHz
constexpr int kChunk = 1024;

// Closes the file on a way out that has not closed it yet. writeOggStereo sets f to null when it
// closes by hand, so the file is never closed twice.
struct File {
    std::FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};
}  // namespace

// Encodes into a ".part" file beside the target and renames it only after the last page is written
// and closed, so an encode cut short leaves any earlier file as it was.
bool writeOggStereo(const std::filesystem::path& file, const Stereo& s) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, kQuality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "fletcher_assets");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);  // a fixed serial number: the same music makes the same file

    const auto temporary = file.string() + ".part";
    File out{std::fopen(temporary.c_str(), "wb")};
    bool ok = out.f != nullptr;
    // Once ok is false every later write is skipped, which also keeps a null file from being
    // touched when fopen has failed.
    auto writePage = [&](const ogg_page& pg) {
        ok = ok && std::fwrite(pg.header, 1, static_cast<size_t>(pg.header_len), out.f) ==
                       static_cast<size_t>(pg.header_len);
        ok = ok && std::fwrite(pg.body, 1, static_cast<size_t>(pg.body_len), out.f) == static_cast<size_t>(pg.body_len);
    };
    // The three headers must come first and in this order. Flushing them afterwards makes the
    // first audio packet begin on a new page, as Vorbis in Ogg requires.
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ok && ogg_stream_flush(&os, &page) != 0) writePage(page);

    // Has to run after each vorbis_analysis_wrote: it takes out every block the encoder can
    // complete so far. Pageout gives up only full pages, so a part-filled one waits for more
    // packets or the final flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ok && ogg_stream_pageout(&os, &page) != 0) writePage(page);
            }
        }
    };
    for (size_t at = 0; ok && at < s.frames(); at += kChunk) {
        // The last round may be short: 2500 frames go in as 1024, 1024 and 452.
        const int n = static_cast<int>(std::min<size_t>(kChunk, s.frames() - at));
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) {
            buffer[0][i] = s.l[at + static_cast<size_t>(i)];
            buffer[1][i] = s.r[at + static_cast<size_t>(i)];
        }
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Zero frames tells the encoder that the music has ended, so the drain that follows gets the
    // held-back tail and the packet marked as last.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ok && ogg_stream_flush(&os, &page) != 0) writePage(page);

    // Cleared in the reverse order of setup, since the block refers to the dsp state and that to
    // the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (out.f) ok = std::fclose(std::exchange(out.f, nullptr)) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) std::filesystem::remove(temporary, ec);
    return ok && !ec;
}

}  // namespace fl::gen::snd
