#include "platform/media/ffmpeg/ffmpeg_media_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/media/ffmpeg/av_owners.h"

namespace platform::media {

namespace {

constexpr int kPcmChunk = 1024;  // sample frames per packet where the encoder takes any size

// Names as FFmpeg looks them up; a null video name marks a container that carries sound alone.
struct ContainerCodecs {
    const char* format;
    const char* video;
    const char* audio;
    // Both the encoder's sample rate and the denominator of its time base, so one audio tick is
    // one sample frame.
    int audioRate;
};

ContainerCodecs codecsOf(Container container) {
    switch (container) {
        case Container::Matroska: return {"matroska", "ffv1", "flac", 44100};
        case Container::Mp4: return {"mp4", "libx264", "aac", 44100};
        case Container::WebM: return {"webm", "libvpx-vp9", "libopus", 48000};
        case Container::Wav: break;
    }
    return {"wav", nullptr, "pcm_s16le", 44100};
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Lossless codecs keep RGB; the others take 4:2:0, which every player,
// browser and hardware decoder plays (H.264 at even sides: codedSize).
AVPixelFormat pixelFormatFor(const AVCodec& codec) {
    return codec.id == AV_CODEC_ID_FFV1 ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_YUV420P;
}

// RGB to RGB is a rearrangement of bytes; to 4:2:0 each chroma sample is
// filtered from the pixels it stands for, not taken from one of them.
int scaleFlagsFor(AVPixelFormat format) {
    if (format == AV_PIX_FMT_0RGB32) return SWS_POINT | SWS_ACCURATE_RND;
    return SWS_BICUBIC | SWS_ACCURATE_RND;
}

// FFV1 version 3 cuts a frame into slices that threads encode at once. Its
// encoder takes a slice count only where a grid of columns and rows it tries,
// in this order, has that many slices each within its bound on a slice's
// samples; and slices only a pixel or so wide or high do not decode back
// exactly. So the count follows the size: the first grid of at least four
// slices that fits, and version 1, one slice, for a picture too small for any.
struct Ffv1Layout {
    int level = 1;
    int slices = 0;
};

Ffv1Layout ffv1LayoutFor(int width, int height) {
    constexpr int kWantedSlices = 4;
    constexpr int kMaxSlices = 256;
    constexpr int kMinSliceSide = 16;
    constexpr std::int64_t kSliceBound = std::int64_t{8} << 24;  // samples x (bits + 1) x planes
    constexpr std::int64_t kSampleCost = 9 * 4;                   // 8 bits + 1, at most four planes
    for (int rows = (width > 352 || height > 288) ? 2 : 1; rows < 32; ++rows)
        for (int columns = rows; columns < 2 * rows; ++columns) {
            const int slices = columns * rows;
            if (slices < kWantedSlices || slices > kMaxSlices) continue;
            if (width / columns < kMinSliceSide || height / rows < kMinSliceSide) continue;
            const std::int64_t sliceWidth = (width + columns - 1) / columns, sliceHeight = (height + rows - 1) / rows;
            if (sliceWidth * sliceHeight * kSampleCost > kSliceBound) continue;
            return {3, slices};
        }
    return {};
}

AVSampleFormat sampleFormatFor(const AVCodec& codec) {
    // A codec without a list states no restriction, so the input's own format is kept.
    if (!codec.sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16) return *f;
    // Without 16-bit interleaved in the list the codec's first choice is used, such as planar
    // float for AAC, and the resampler converts to it.
    return codec.sample_fmts[0];
}

void tuneVideoEncoder(AVCodecContext& context) {
    if (context.codec_id == AV_CODEC_ID_FFV1) {
        const Ffv1Layout layout = ffv1LayoutFor(context.width, context.height);
        context.level = layout.level;
        context.slices = layout.slices;
        if (layout.slices > 0) context.thread_type = FF_THREAD_SLICE;
    } else if (context.codec_id == AV_CODEC_ID_H264) {
        av_opt_set(context.priv_data, "preset", "veryfast", 0);
        av_opt_set(context.priv_data, "crf", "18", 0);
    } else if (context.codec_id == AV_CODEC_ID_VP9) {
        av_opt_set(context.priv_data, "deadline", "good", 0);
        av_opt_set_int(context.priv_data, "cpu-used", 5, 0);
        av_opt_set_int(context.priv_data, "row-mt", 1, 0);
        av_opt_set_int(context.priv_data, "crf", 31, 0);
        context.bit_rate = 0;
    }
    if (context.pix_fmt != AV_PIX_FMT_0RGB32) {
        context.color_range = AVCOL_RANGE_MPEG;
        context.colorspace = AVCOL_SPC_BT709;
        context.color_primaries = AVCOL_PRI_BT709;
        context.color_trc = AVCOL_TRC_BT709;
    }
    context.thread_count = 0;  // as many as the machine has
}

struct Encoding {
    Container container = Container::Matroska;
    std::string path;
    FormatOutput output;
    CodecContext video, audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    ScaleContext scale;
    PictureSize shown, coded;               // the show's size, and the one the encoder takes
    std::vector<std::uint8_t> padded;       // a frame at the coded size, its edge repeated; sized once
    std::int64_t audioStartShift = 0;       // added to the sound's times, in samples
    ResampleContext resample;
    Frame picture, sound;
    Packet packet;
    // Next picture's timestamp, in ticks of one frame.
    std::int64_t framesWritten = 0;
    // Next sound frame's timestamp, in sample frames.
    std::int64_t samplesWritten = 0;
    int audioFrameSize = kPcmChunk;
    std::vector<std::int16_t> pending;  // sample frames waiting for a whole encoder frame
    // Counts sample frames, not single values; between successful writeAudio calls it is below
    // audioFrameSize.
    std::size_t pendingFrames = 0;
    bool finished = false;

    bool openVideo(const ContainerCodecs& codecs, const WriterSettings& settings, std::string& reason);
    bool openAudio(const ContainerCodecs& codecs, std::string& reason);
    bool openFile(std::string& reason);
    bool encode(AVCodecContext* context, AVStream* stream, const AVFrame* frame);
    bool encodeAudioFrame(const std::int16_t* samples, int frames);
    const std::uint8_t* padToCodedSize(const std::uint8_t* rgbx, std::size_t pitch);
};

// Returns a context that is allocated but not yet opened, so the caller can still fill in its
// parameters; empty, with the reason set, on failure.
CodecContext makeEncoder(const char* name, std::string& reason) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        reason = std::string("no encoder ") + name;
        return {};
    }
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context) reason = "out of memory";
    return context;
}

// The codec's name is taken before opening: a failed open leaves the context without its codec.
bool openEncoder(AVCodecContext* context, AVFormatContext* format, AVStream*& stream, std::string& reason) {
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const std::string codecName = context->codec->name;
    int status = avcodec_open2(context, context->codec, nullptr);
    if (status >= 0) {
        stream = avformat_new_stream(format, nullptr);
        status = stream ? avcodec_parameters_from_context(stream->codecpar, context) : AVERROR(ENOMEM);
    }
    if (status < 0) {
        reason = codecName + ": " + errorText(status);
        return false;
    }
    stream->time_base = context->time_base;
    return true;
}

bool Encoding::openVideo(const ContainerCodecs& codecs, const WriterSettings& settings, std::string& reason) {
    video = makeEncoder(codecs.video, reason);
    if (!video) return false;
    shown = {settings.width, settings.height};
    coded = codedSize(container, settings.width, settings.height);
    video->width = coded.width;
    video->height = coded.height;
    video->time_base = AVRational{settings.frameRateDenominator, settings.frameRateNumerator};
    video->framerate = AVRational{settings.frameRateNumerator, settings.frameRateDenominator};
    video->pix_fmt = pixelFormatFor(*video->codec);
    video->gop_size = 2 * std::max(1, settings.frameRateNumerator / std::max(1, settings.frameRateDenominator));
    tuneVideoEncoder(*video);
    if (!openEncoder(video.get(), output.get(), videoStream, reason)) return false;
    videoStream->avg_frame_rate = video->framerate;

    scale.reset(sws_getContext(coded.width, coded.height, AV_PIX_FMT_RGB0, coded.width, coded.height, video->pix_fmt,
                               scaleFlagsFor(video->pix_fmt), nullptr, nullptr, nullptr));
    if (!(coded == shown)) padded.assign(static_cast<std::size_t>(coded.width) * coded.height * 4, 0);
    picture.reset(av_frame_alloc());
    if (!scale || !picture) {
        reason = "out of memory";
        return false;
    }
    if (video->pix_fmt != AV_PIX_FMT_0RGB32)
        sws_setColorspaceDetails(scale.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    picture->format = video->pix_fmt;
    picture->width = coded.width;
    picture->height = coded.height;
    if (av_frame_get_buffer(picture.get(), 0) < 0) {
        reason = "out of memory";
        return false;
    }
    return true;
}

bool Encoding::openAudio(const ContainerCodecs& codecs, std::string& reason) {
    audio = makeEncoder(codecs.audio, reason);
    if (!audio) return false;
    audio->sample_rate = codecs.audioRate;
    audio->sample_fmt = sampleFormatFor(*audio->codec);
    av_channel_layout_default(&audio->ch_layout, kAudioChannels);
    audio->time_base = AVRational{1, codecs.audioRate};
    if (audio->codec_id == AV_CODEC_ID_AAC || audio->codec_id == AV_CODEC_ID_OPUS) audio->bit_rate = 160000;
    if (!openEncoder(audio.get(), output.get(), audioStream, reason)) return false;
    // Matroska keeps the encoder's delay (Opus's pre-skip) as the track's codec
    // delay, which a player takes off the sound's times; the sound's packets
    // are written that much later, so that no time is negative and the
    // muxer need not move the picture's start away from 0 to make it so.
    if (container == Container::WebM || container == Container::Matroska) audioStartShift = audio->initial_padding;
    if (!(audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && audio->frame_size > 0)
        audioFrameSize = audio->frame_size;
    pending.assign(static_cast<std::size_t>(audioFrameSize) * kAudioChannels, 0);

    SwrContext* converter = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int status = swr_alloc_set_opts2(&converter, &audio->ch_layout, audio->sample_fmt, audio->sample_rate, &stereo,
                                     AV_SAMPLE_FMT_S16, audio->sample_rate, 0, nullptr);
    resample.reset(converter);
    if (status >= 0) status = swr_init(converter);
    sound.reset(av_frame_alloc());
    if (status < 0 || !sound) {
        reason = "audio conversion: " + errorText(status < 0 ? status : AVERROR(ENOMEM));
        return false;
    }
    sound->format = audio->sample_fmt;
    sound->sample_rate = audio->sample_rate;
    sound->nb_samples = audioFrameSize;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (av_frame_get_buffer(sound.get(), 0) < 0) {
        reason = "out of memory";
        return false;
    }
    return true;
}

// An MP4 is written in fragments while the show runs, so a file cut short (a
// full disk, a killed player) plays to its last whole fragment; a finished
// one is rewritten with its index at the front (rewriteWithIndexAtFront).
bool Encoding::openFile(std::string& reason) {
    int status = 0;
    if (!(output->oformat->flags & AVFMT_NOFILE)) status = avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE);
    AVDictionary* options = nullptr;
    if (container == Container::Mp4) av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    if (container == Container::Wav) av_dict_set(&options, "fflags", "+bitexact", 0);  // the plain 44-byte header
    if (status >= 0) status = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    if (status < 0) {
        reason = errorText(status);
        return false;
    }
    return true;
}

// Sends one frame (null: the end) and writes every packet the encoder gives back.
bool Encoding::encode(AVCodecContext* context, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(context, frame) < 0) return false;
    for (;;) {
        const int status = avcodec_receive_packet(context, packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) return false;
        if (stream == audioStream && audioStartShift != 0) {
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += audioStartShift;
            if (packet->dts != AV_NOPTS_VALUE) packet->dts += audioStartShift;
        }
        av_packet_rescale_ts(packet.get(), context->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0) return false;
    }
}

// H.264's 4:2:0 takes even sides: the frame gets one more column and row
// where its sides are odd, copies of its last ones, which the picture's
// neighbouring chroma samples then average with themselves only.
const std::uint8_t* Encoding::padToCodedSize(const std::uint8_t* rgbx, std::size_t pitch) {
    if (padded.empty()) return rgbx;
    const std::size_t rowBytes = static_cast<std::size_t>(shown.width) * 4;
    const std::size_t codedPitch = static_cast<std::size_t>(coded.width) * 4;
    for (int y = 0; y < coded.height; ++y) {
        const std::uint8_t* from = rgbx + static_cast<std::size_t>(std::min(y, shown.height - 1)) * pitch;
        std::uint8_t* to = padded.data() + static_cast<std::size_t>(y) * codedPitch;
        std::memcpy(to, from, rowBytes);
        if (coded.width > shown.width) std::memcpy(to + rowBytes, to + rowBytes - 4, 4);
    }
    return padded.data();
}

bool Encoding::encodeAudioFrame(const std::int16_t* samples, int frames) {
    // The encoder may still hold a reference to the previous frame's buffer; this gives the frame
    // a buffer of its own before it is overwritten.
    if (av_frame_make_writable(sound.get()) < 0) return false;
    sound->nb_samples = frames;
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples)};
    if (swr_convert(resample.get(), sound->data, frames, in, frames) != frames) return false;
    // Timestamps are the running sample count: 0, 1024, 2048 for frames of 1024.
    sound->pts = samplesWritten;
    samplesWritten += frames;
    return encode(audio.get(), audioStream, sound.get());
}

bool copyStreams(const AVFormatContext& from, AVFormatContext& to) {
    for (unsigned i = 0; i < from.nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(&to, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, from.streams[i]->codecpar) < 0) return false;
        stream->codecpar->codec_tag = 0;
        stream->time_base = from.streams[i]->time_base;
        stream->avg_frame_rate = from.streams[i]->avg_frame_rate;
    }
    return true;
}

// A fragmented file keeps no edit list, and where its fragments meet the
// times are only as good as the muxer could guess each fragment's last
// duration. Both streams are of constant step, a frame of the picture and an
// encoder frame of the sound, so each packet's time is counted again from
// its place: the picture starts at 0 and the sound `audioPadding` samples
// before it, as when written directly; each packet keeps its own distance
// between decoding and showing (the picture's reordering). The ordinary
// file's edit list then hides the delay and the priming again.
struct StreamClock {
    std::int64_t packets = 0;
    std::int64_t firstDecode = 0;  // in the stream's time base
};

std::int64_t stepTime(const AVStream& stream, std::int64_t steps, AVRational frameRate) {
    const AVCodecParameters& codec = *stream.codecpar;
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO)
        return av_rescale_q(steps * std::max(codec.frame_size, 1), AVRational{1, codec.sample_rate}, stream.time_base);
    return av_rescale_q(steps, av_inv_q(frameRate), stream.time_base);
}

bool copyPackets(AVFormatContext& from, AVFormatContext& to, AVRational frameRate, std::int64_t audioPadding) {
    Packet packet(av_packet_alloc());
    if (!packet) return false;
    std::vector<StreamClock> clocks(from.nb_streams);
    while (av_read_frame(&from, packet.get()) >= 0) {
        const AVStream& stream = *from.streams[packet->stream_index];
        StreamClock& clock = clocks[static_cast<std::size_t>(packet->stream_index)];
        const bool sound = stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        const std::int64_t reorder =
            packet->pts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE ? packet->pts - packet->dts : 0;
        if (clock.packets == 0) {
            const std::int64_t start =
                sound ? -av_rescale_q(audioPadding, AVRational{1, stream.codecpar->sample_rate}, stream.time_base) : 0;
            clock.firstDecode = start - reorder;
        }
        packet->dts = clock.firstDecode + stepTime(stream, clock.packets++, frameRate);
        packet->pts = packet->dts + reorder;
        av_packet_rescale_ts(packet.get(), stream.time_base, to.streams[packet->stream_index]->time_base);
        packet->pos = -1;
        if (av_interleaved_write_frame(&to, packet.get()) < 0) return false;
    }
    return true;
}

// A fragmented MP4 becomes an ordinary one with its index at the front
// (faststart), so players and browsers start it at once: its packets are
// copied unchanged into a file beside it, which then takes its place.
bool rewriteWithIndexAtFront(const std::string& path, AVRational frameRate, std::int64_t audioPadding) {
    const std::string rewritten = path + ".index-at-front";
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return false;
    FormatInput input(opened);
    AVFormatContext* made = nullptr;
    if (avformat_find_stream_info(opened, nullptr) < 0 ||
        avformat_alloc_output_context2(&made, nullptr, "mp4", rewritten.c_str()) < 0 || !made)
        return false;
    FormatOutput output(made);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    bool ok = copyStreams(*opened, *made) && avio_open(&made->pb, rewritten.c_str(), AVIO_FLAG_WRITE) >= 0 &&
              avformat_write_header(made, &options) >= 0 && copyPackets(*opened, *made, frameRate, audioPadding) &&
              av_write_trailer(made) >= 0 && made->pb->error == 0;
    av_dict_free(&options);
    if (made->pb) ok = avio_closep(&made->pb) >= 0 && ok;
    if (ok) ok = std::rename(rewritten.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(rewritten.c_str());
    return ok;
}

class FfmpegMediaWriter final : public MediaWriter {
public:
    // The encoding must not be null, as the methods dereference it unchecked.
    explicit FfmpegMediaWriter(std::unique_ptr<Encoding> encoding) : encoding_(std::move(encoding)) {}
    // The result is lost here, so a caller that needs to know whether the file is complete calls
    // finish itself.
    ~FfmpegMediaWriter() override { finish(); }
    FfmpegMediaWriter(const FfmpegMediaWriter&) = delete;
    FfmpegMediaWriter& operator=(const FfmpegMediaWriter&) = delete;

    int audioRate() const override;
    bool writeVideo(const std::uint8_t* rgbx, std::size_t pitch) override;
    bool writeAudio(const std::int16_t* samples, std::size_t frames) override;
    bool finish() override { return finishFile(true); }
    bool finishInHaste() override { return finishFile(false); }

private:
    bool finishFile(bool indexAtFront);

    std::unique_ptr<Encoding> encoding_;
};

// Zero when the file has no sound track.
int FfmpegMediaWriter::audioRate() const { return encoding_->audio ? encoding_->audio->sample_rate : 0; }

bool FfmpegMediaWriter::writeVideo(const std::uint8_t* rgbx, std::size_t pitch) {
    Encoding& d = *encoding_;
    if (d.finished || !d.video) return false;
    if (av_frame_make_writable(d.picture.get()) < 0) return false;
    const std::uint8_t* planes[1] = {d.padToCodedSize(rgbx, pitch)};
    const int strides[1] = {d.padded.empty() ? static_cast<int>(pitch) : d.coded.width * 4};
    sws_scale(d.scale.get(), planes, strides, 0, d.video->height, d.picture->data, d.picture->linesize);
    d.picture->pts = d.framesWritten++;
    return d.encode(d.video.get(), d.videoStream, d.picture.get()) && d.output->pb->error == 0;
}

// Whole encoder frames go out at once; the rest waits in `pending` for more.
bool FfmpegMediaWriter::writeAudio(const std::int16_t* samples, std::size_t frames) {
    Encoding& d = *encoding_;
    if (d.finished || !d.audio) return false;
    const std::size_t frameSize = static_cast<std::size_t>(d.audioFrameSize);
    while (frames > 0) {
        // The direct path needs an empty buffer, or new samples would overtake waiting ones. With
        // frames of 1024, a first call of 1500 encodes 1024 directly and keeps 476; a second takes
        // 548 to fill the buffer, encodes it and keeps 952.
        if (d.pendingFrames == 0 && frames >= frameSize) {
            if (!d.encodeAudioFrame(samples, d.audioFrameSize)) return false;
            samples += frameSize * kAudioChannels;
            frames -= frameSize;
            continue;
        }
        const std::size_t taken = std::min(frames, frameSize - d.pendingFrames);
        std::memcpy(d.pending.data() + d.pendingFrames * kAudioChannels, samples,
                    taken * kAudioChannels * sizeof(std::int16_t));
        d.pendingFrames += taken;
        samples += taken * kAudioChannels;
        frames -= taken;
        if (d.pendingFrames == frameSize) {
            if (!d.encodeAudioFrame(d.pending.data(), d.audioFrameSize)) return false;
            d.pendingFrames = 0;
        }
    }
    return d.output->pb == nullptr || d.output->pb->error == 0;
}

// A last short frame goes out as it is where the encoder allows it, else padded with silence.
bool FfmpegMediaWriter::finishFile(bool indexAtFront) {
    Encoding& d = *encoding_;
    if (d.finished) return true;
    d.finished = true;
    bool ok = true;
    if (d.audio && d.pendingFrames > 0) {
        const bool shortLast = d.audio->codec->capabilities &
                               (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
        if (!shortLast)
            std::fill(d.pending.begin() + static_cast<std::ptrdiff_t>(d.pendingFrames * kAudioChannels),
                      d.pending.end(), std::int16_t{0});
        ok = d.encodeAudioFrame(d.pending.data(), shortLast ? static_cast<int>(d.pendingFrames) : d.audioFrameSize);
    }
    if (d.video) ok = d.encode(d.video.get(), d.videoStream, nullptr) && ok;
    if (d.audio) ok = d.encode(d.audio.get(), d.audioStream, nullptr) && ok;
    ok = av_write_trailer(d.output.get()) >= 0 && ok;
    if (d.output->pb) {
        ok = d.output->pb->error == 0 && ok;
        ok = avio_closep(&d.output->pb) >= 0 && ok;
    }
    // Where the index cannot be moved (no room left on the disk), the fragmented file stays as it plays.
    if (ok && indexAtFront && d.container == Container::Mp4 && d.video)
        rewriteWithIndexAtFront(d.path, d.video->framerate, d.audio ? d.audio->initial_padding : 0);
    return ok;
}

}  // namespace

std::unique_ptr<MediaWriter> openFfmpegWriter(const std::string& path, Container container,
                                              const WriterSettings& settings, std::string& reason) {
    quietLibraryLog();
    const ContainerCodecs codecs = codecsOf(container);
    auto encoding = std::make_unique<Encoding>();
    encoding->container = container;
    encoding->path = path;
    AVFormatContext* format = nullptr;
    const int status = avformat_alloc_output_context2(&format, nullptr, codecs.format, path.c_str());
    encoding->output.reset(format);
    if (status < 0 || !format) {
        reason = errorText(status);
        return nullptr;
    }
    encoding->packet.reset(av_packet_alloc());
    const bool withVideo = codecs.video && settings.width > 0 && settings.height > 0;
    if (!encoding->packet || (withVideo && !encoding->openVideo(codecs, settings, reason)) ||
        (settings.audio && !encoding->openAudio(codecs, reason)) || !encoding->openFile(reason))
        return nullptr;
    return std::make_unique<FfmpegMediaWriter>(std::move(encoding));
}

}  // namespace platform::media
