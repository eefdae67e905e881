/*
 * Decodes a media file into plain vectors that a test can check, and writes a tone file to feed
 * such tests. readMedia opens the container, lets openDecoder pick at most one video and one audio
 * stream, and sends packets to the decoder they belong to. After each packet drain moves the
 * finished frames into MediaContents through keepPicture or keepSound. Both decoders are flushed
 * at the end of the file, before the converter and container are released. A file that cannot be
 * opened gives a result with opened still false.
 */
#include "support/media_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace test_support {

namespace {

// Owns the codec context; freeing a null one is allowed, so a decoder that was not opened needs no
// special case. A negative stream matches no packet.
struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&context); }
};

bool openDecoder(AVFormatContext* format, AVMediaType type, Decoder& decoder) {
    const AVCodec* codec = nullptr;
    // Asking for the codec as well limits the choice to streams FFmpeg can decode.
    decoder.stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (decoder.stream < 0 || !codec) return false;
    decoder.context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder.context, format->streams[decoder.stream]->codecpar);
    return avcodec_open2(decoder.context, codec, nullptr) >= 0;
}

void keepPicture(const AVFrame* frame, MediaContents& contents) {
    SwsContext* scale = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                       frame->width, frame->height, AV_PIX_FMT_RGB24,
                                       SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    // The picture's own matrix and range, as a player reads them from the stream.
    if (frame->colorspace != AVCOL_SPC_UNSPECIFIED && frame->colorspace != AVCOL_SPC_RGB)
        sws_setColorspaceDetails(scale, sws_getCoefficients(frame->colorspace), frame->color_range == AVCOL_RANGE_JPEG,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * frame->height * 3);
    std::uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {frame->width * 3};
    sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(scale);
    // Packs three bytes into one value: 0x12, 0x34, 0x56 become 0x123456.
    std::vector<std::uint32_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    contents.frames.push_back(std::move(pixels));
}

void keepSound(const AVFrame* frame, SwrContext* convert, MediaContents& contents) {
    const std::size_t at = contents.samples.size();
    // An upper bound in sample frames; the buffer grows by two values for each and is trimmed
    // below to what was really made, or back to its old size on an error.
    const int room = swr_get_out_samples(convert, frame ? frame->nb_samples : 0);
    contents.samples.resize(at + static_cast<std::size_t>(room) * 2);
    // Taken after the resize, which may move the samples.
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(contents.samples.data() + at)};
    const int made = swr_convert(convert, out, room, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                 frame ? frame->nb_samples : 0);
    contents.samples.resize(at + static_cast<std::size_t>(std::max(made, 0)) * 2);
}

void drain(Decoder& decoder, AVFrame* frame, bool isVideo, bool decodeFrames, SwrContext* convert,
           MediaContents& contents, AVRational timeBase) {
    while (avcodec_receive_frame(decoder.context, frame) == 0) {
        if (isVideo) {
            // Timestamps count in the stream's time base: 50 at 1/25 is 2.0 s.
            contents.frameTimes.push_back(static_cast<double>(frame->best_effort_timestamp) * av_q2d(timeBase));
            // The empty picture keeps frames and frameTimes the same length when pixels are not
            // wanted.
            if (decodeFrames) keepPicture(frame, contents);
            else contents.frames.emplace_back();
        } else {
            keepSound(frame, convert, contents);
        }
        av_frame_unref(frame);
    }
}

}  // namespace

std::size_t MediaContents::firstSound() const {
    // Frame i is the pair at 2i and 2i + 1, and a sound in either channel counts: {0, 0, 0, 5}
    // gives 1.
    for (std::size_t i = 0; i < sampleFrames(); ++i)
        if (samples[2 * i] != 0 || samples[2 * i + 1] != 0) return i;
    return sampleFrames();
}

std::size_t MediaContents::soundFramesFrom(std::size_t from) const {
    std::size_t count = 0;
    for (std::size_t i = from; i < sampleFrames(); ++i) count += samples[2 * i] != 0 || samples[2 * i + 1] != 0;
    return count;
}

MediaContents readMedia(const std::string& path, bool decodeFrames) {
    MediaContents contents;
    AVFormatContext* format = nullptr;
    // On failure FFmpeg frees the context itself, so unlike the next check there is nothing to
    // close.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return contents;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return contents;
    }
    contents.opened = true;
    // FFmpeg counts 1,000,000 units a second, so 2500000 is 2.5 s; an unknown duration is negative
    // and becomes 0.
    contents.durationSeconds = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) ++contents.videoStreams;
        if (p->codec_type == AVMEDIA_TYPE_AUDIO) ++contents.audioStreams;
    }
    Decoder video, audio;
    SwrContext* convert = nullptr;
    if (openDecoder(format, AVMEDIA_TYPE_VIDEO, video)) {
        contents.videoCodec = video.context->codec->name;
        contents.width = video.context->width;
        contents.height = video.context->height;
        contents.frameRate = av_q2d(format->streams[video.stream]->avg_frame_rate);
        const char* pixels = av_get_pix_fmt_name(video.context->pix_fmt);
        contents.pixelFormat = pixels ? pixels : "";
        const char* profile = avcodec_profile_name(video.context->codec_id, video.context->profile);
        contents.profile = profile ? profile : "";
    }
    if (openDecoder(format, AVMEDIA_TYPE_AUDIO, audio)) {
        contents.audioCodec = audio.context->codec->name;
        contents.sampleRate = audio.context->sample_rate;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // Input and output rates are equal, so just the sample format and channel layout change.
        swr_alloc_set_opts2(&convert, &stereo, AV_SAMPLE_FMT_S16, audio.context->sample_rate,
                            &audio.context->ch_layout, audio.context->sample_fmt, audio.context->sample_rate, 0,
                            nullptr);
        swr_init(convert);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(format, packet) >= 0) {
        // Packets of other streams get no decoder and are dropped, but still have to be released.
        Decoder* decoder = packet->stream_index == video.stream ? &video
                           : packet->stream_index == audio.stream ? &audio
                                                                  : nullptr;
        if (decoder && decoder->context && avcodec_send_packet(decoder->context, packet) >= 0)
            drain(*decoder, frame, decoder == &video, decodeFrames, convert, contents,
                  format->streams[packet->stream_index]->time_base);
        av_packet_unref(packet);
    }
    for (Decoder* decoder : {&video, &audio}) {
        if (!decoder->context) continue;
        // A null packet tells the decoder that the input has ended; it then hands out the frames
        // it was holding back, which would otherwise be missing from the end.
        avcodec_send_packet(decoder->context, nullptr);
        drain(*decoder, frame, decoder == &video, decodeFrames, convert, contents,
              format->streams[decoder->stream]->time_base);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&convert);
    avformat_close_input(&format);
    return contents;
}

void writeToneWav(const std::string& path, double seconds, int sampleRate) {
    const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // A frame is two 16-bit samples, 4 bytes: 0.5 s at 44100 makes 22050 frames, 88200 data bytes
    // and a RIFF size of 88236.
    u32(36 + frames * 4);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // At 44100 a period is 100 frames: i = 25 gives the peak of 12000, well inside 16 bits,
        // and i = 0 gives 0, raised to 1 below.
        const auto v = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2 * M_PI * 441.0 * i / sampleRate)));
        // Never exactly silent, so silence in a track means no music there.
        const std::int16_t sample = v == 0 ? std::int16_t{1} : v;
        u16(static_cast<std::uint16_t>(sample));
        u16(static_cast<std::uint16_t>(sample));
    }
}

}  // namespace test_support
