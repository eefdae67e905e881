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
#include <cstring>
#include <vector>

#include "platform/media/ffmpeg/av_owners.h"

namespace platform::media {

namespace {

constexpr int kPcmChunk = 1024;  // sample frames per packet where the encoder takes any size

struct ContainerCodecs {
    const char* format;
    const char* video;
    const char* audio;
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

// Lossless codecs keep RGB; the others take 4:2:0, or 4:4:4 where H.264's
// 4:2:0 cannot hold an odd width or height.
AVPixelFormat pixelFormatFor(const AVCodec& codec, int width, int height) {
    if (codec.id == AV_CODEC_ID_FFV1) return AV_PIX_FMT_0RGB32;
    if (codec.id == AV_CODEC_ID_H264 && ((width | height) & 1)) return AV_PIX_FMT_YUV444P;
    return AV_PIX_FMT_YUV420P;
}

AVSampleFormat sampleFormatFor(const AVCodec& codec) {
    if (!codec.sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16) return *f;
    return codec.sample_fmts[0];
}

void tuneVideoEncoder(AVCodecContext& context) {
    if (context.codec_id == AV_CODEC_ID_FFV1) {
        // Version 3 with slices lets the encoder spread a frame over threads.
        context.level = 3;
        context.slices = 4;
        context.thread_type = FF_THREAD_SLICE;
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
    FormatOutput output;
    CodecContext video, audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    ScaleContext scale;
    ResampleContext resample;
    Frame picture, sound;
    Packet packet;
    std::int64_t framesWritten = 0;
    std::int64_t samplesWritten = 0;
    int audioFrameSize = kPcmChunk;
    std::vector<std::int16_t> pending;  // sample frames waiting for a whole encoder frame
    std::size_t pendingFrames = 0;
    bool finished = false;

    bool openVideo(const ContainerCodecs& codecs, const WriterSettings& settings, std::string& reason);
    bool openAudio(const ContainerCodecs& codecs, std::string& reason);
    bool openFile(const std::string& path, std::string& reason);
    bool encode(AVCodecContext* context, AVStream* stream, const AVFrame* frame);
    bool encodeAudioFrame(const std::int16_t* samples, int frames);
};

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
    video->width = settings.width;
    video->height = settings.height;
    video->time_base = AVRational{settings.frameRateDenominator, settings.frameRateNumerator};
    video->framerate = AVRational{settings.frameRateNumerator, settings.frameRateDenominator};
    video->pix_fmt = pixelFormatFor(*video->codec, settings.width, settings.height);
    video->gop_size = 2 * std::max(1, settings.frameRateNumerator / std::max(1, settings.frameRateDenominator));
    tuneVideoEncoder(*video);
    if (!openEncoder(video.get(), output.get(), videoStream, reason)) return false;
    videoStream->avg_frame_rate = video->framerate;

    scale.reset(sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB0, settings.width, settings.height,
                               video->pix_fmt, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    picture.reset(av_frame_alloc());
    if (!scale || !picture) {
        reason = "out of memory";
        return false;
    }
    if (video->pix_fmt != AV_PIX_FMT_0RGB32)
        sws_setColorspaceDetails(scale.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    picture->format = video->pix_fmt;
    picture->width = settings.width;
    picture->height = settings.height;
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

bool Encoding::openFile(const std::string& path, std::string& reason) {
    int status = 0;
    if (!(output->oformat->flags & AVFMT_NOFILE)) status = avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (status >= 0) status = avformat_write_header(output.get(), nullptr);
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
        av_packet_rescale_ts(packet.get(), context->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0) return false;
    }
}

bool Encoding::encodeAudioFrame(const std::int16_t* samples, int frames) {
    if (av_frame_make_writable(sound.get()) < 0) return false;
    sound->nb_samples = frames;
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples)};
    if (swr_convert(resample.get(), sound->data, frames, in, frames) != frames) return false;
    sound->pts = samplesWritten;
    samplesWritten += frames;
    return encode(audio.get(), audioStream, sound.get());
}

class FfmpegMediaWriter final : public MediaWriter {
public:
    explicit FfmpegMediaWriter(std::unique_ptr<Encoding> encoding) : encoding_(std::move(encoding)) {}
    ~FfmpegMediaWriter() override { finish(); }
    FfmpegMediaWriter(const FfmpegMediaWriter&) = delete;
    FfmpegMediaWriter& operator=(const FfmpegMediaWriter&) = delete;

    int audioRate() const override;
    bool writeVideo(const std::uint8_t* rgbx, std::size_t pitch) override;
    bool writeAudio(const std::int16_t* samples, std::size_t frames) override;
    bool finish() override;

private:
    std::unique_ptr<Encoding> encoding_;
};

int FfmpegMediaWriter::audioRate() const { return encoding_->audio ? encoding_->audio->sample_rate : 0; }

bool FfmpegMediaWriter::writeVideo(const std::uint8_t* rgbx, std::size_t pitch) {
    Encoding& d = *encoding_;
    if (d.finished || !d.video) return false;
    if (av_frame_make_writable(d.picture.get()) < 0) return false;
    const std::uint8_t* planes[1] = {rgbx};
    const int strides[1] = {static_cast<int>(pitch)};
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
bool FfmpegMediaWriter::finish() {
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
    return ok;
}

}  // namespace

std::unique_ptr<MediaWriter> openFfmpegWriter(const std::string& path, Container container,
                                              const WriterSettings& settings, std::string& reason) {
    quietLibraryLog();
    const ContainerCodecs codecs = codecsOf(container);
    auto encoding = std::make_unique<Encoding>();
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
        (settings.audio && !encoding->openAudio(codecs, reason)) || !encoding->openFile(path, reason))
        return nullptr;
    return std::make_unique<FfmpegMediaWriter>(std::move(encoding));
}

}  // namespace platform::media
