#include "platform/media/ffmpeg/ffmpeg_audio_decoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/media/ffmpeg/av_owners.h"
#include "platform/media/media_writer.h"

namespace platform::media {

namespace {

// The demuxers of the formats the player plays, and no others: a playlist or
// any format that names further files is never read.
constexpr const char* kMusicDemuxers = "ogg,mp3,wav,flac";
constexpr int kInputBufferBytes = 64 * 1024;

bool isMusicDemuxer(const std::string& name) {
    return name == "ogg" || name == "mp3" || name == "wav" || name == "flac";
}

// The library's input over a descriptor of its own, read at a position of its
// own (pread), so the player's other readers of the same file are undisturbed.
class DescriptorInput {
public:
    DescriptorInput() = default;
    ~DescriptorInput() {
        if (context_) av_freep(&context_->buffer);
        avio_context_free(&context_);
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

    bool open(int descriptor) {
        descriptor_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        const off_t end = descriptor_ >= 0 ? ::lseek(descriptor_, 0, SEEK_END) : -1;
        if (end < 0) return false;
        size_ = end;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kInputBufferBytes));
        if (!buffer) return false;
        context_ = avio_alloc_context(buffer, kInputBufferBytes, 0, this, read, nullptr, seek);
        if (!context_) av_free(buffer);
        return context_ != nullptr;
    }
    AVIOContext* context() const { return context_; }

private:
    static int read(void* opaque, std::uint8_t* out, int size) {
        auto& input = *static_cast<DescriptorInput*>(opaque);
        ssize_t got;
        do got = ::pread(input.descriptor_, out, static_cast<std::size_t>(size), input.position_);
        while (got < 0 && errno == EINTR);
        if (got < 0) return AVERROR(errno);
        if (got == 0) return AVERROR_EOF;
        input.position_ += got;
        return static_cast<int>(got);
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto& input = *static_cast<DescriptorInput*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE) return input.size_;
        const std::int64_t base = whence == SEEK_CUR ? input.position_ : whence == SEEK_END ? input.size_ : 0;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
        if (base + offset < 0) return AVERROR(EINVAL);
        input.position_ = base + offset;
        return input.position_;
    }

    int descriptor_ = -1;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    AVIOContext* context_ = nullptr;
};

// Whatever a demuxer asks to open besides its input is refused.
int refuseNestedInput(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

struct Decoding {
    DescriptorInput file;  // outlives the demuxer reading it
    FormatInput input;
    CodecContext decoder;
    ResampleContext resample;
    Frame frame;
    Packet packet;
    int streamIndex = -1;
    int sampleRate = 0;
    std::vector<std::int16_t> converted;  // decoded sample frames not yet read
    std::size_t convertedFrames = 0;
    std::size_t readFrames = 0;           // of `converted`, already handed out
    bool inputEnded = false;              // the decoder has been told the file ended
    bool drained = false;                 // nothing more will come
    AVChannelLayout inputLayout{};        // what the resampler was made for
    int inputFormat = -1;
    int inputRate = 0;

    Decoding() = default;
    ~Decoding() { av_channel_layout_uninit(&inputLayout); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    bool openStream(int descriptor, const std::string& demuxer);
    bool openResampler();
    bool resampleFrom(const AVChannelLayout& layout, int format, int rate);
    bool resamplerTakes(const AVFrame& source) const;
    bool refill();
    bool receiveFrames();
    void convert(const AVFrame* source);
};

// The input is the descriptor alone, read by the one demuxer the player
// named, with the demuxers narrowed to the music formats and no file or
// protocol of the library's own choosing.
bool Decoding::openStream(int descriptor, const std::string& demuxer) {
    const AVInputFormat* demuxerFormat = isMusicDemuxer(demuxer) ? av_find_input_format(demuxer.c_str()) : nullptr;
    if (!demuxerFormat || !file.open(descriptor)) return false;
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return false;
    format->pb = file.context();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = refuseNestedInput;
    format->format_whitelist = av_strdup(kMusicDemuxers);
    format->protocol_whitelist = av_strdup("none");
    if (avformat_open_input(&format, "", demuxerFormat, nullptr) < 0) return false;  // frees the context
    input.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec) return false;
    decoder.reset(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[streamIndex]->codecpar) < 0)
        return false;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return false;
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&decoder->ch_layout, std::max(1, decoder->ch_layout.nb_channels));
    return true;
}

bool Decoding::openResampler() {
    frame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    return frame && packet && resampleFrom(decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate);
}

// A resampler from this input to the sound track's stereo; false when there is none.
bool Decoding::resampleFrom(const AVChannelLayout& layout, int format, int rate) {
    SwrContext* converter = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout from{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&from, std::max(1, layout.nb_channels));
    else if (av_channel_layout_copy(&from, &layout) < 0) return false;
    const bool made = swr_alloc_set_opts2(&converter, &stereo, AV_SAMPLE_FMT_S16, sampleRate, &from,
                                          static_cast<AVSampleFormat>(format), rate, 0, nullptr) >= 0;
    resample.reset(converter);
    av_channel_layout_uninit(&inputLayout);
    inputLayout = from;
    inputFormat = format;
    inputRate = rate;
    return made && swr_init(converter) >= 0;
}

// Whether the frame's samples are of the kind the resampler takes: a stream
// may change its channels or rate between frames (an MP3 between mono and
// stereo), and the resampler would read channels the frame does not have.
bool Decoding::resamplerTakes(const AVFrame& source) const {
    if (source.format != inputFormat || source.sample_rate != inputRate) return false;
    if (source.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || inputLayout.order == AV_CHANNEL_ORDER_UNSPEC)
        return source.ch_layout.nb_channels == inputLayout.nb_channels;
    return av_channel_layout_compare(&source.ch_layout, &inputLayout) == 0;
}

// Appends the frame's samples (null: what the resampler still holds) to `converted`.
// A frame of another kind than the one before gets a resampler of its own kind.
void Decoding::convert(const AVFrame* source) {
    if (source && !resamplerTakes(*source) &&
        (source->sample_rate <= 0 || source->ch_layout.nb_channels <= 0 ||
         !resampleFrom(source->ch_layout, source->format, source->sample_rate)))
        return;
    if (!resample) return;
    const int inFrames = source ? source->nb_samples : 0;
    const int room = swr_get_out_samples(resample.get(), inFrames);
    if (room <= 0) return;
    const std::size_t needed = (convertedFrames + static_cast<std::size_t>(room)) * kAudioChannels;
    if (converted.size() < needed) converted.resize(needed);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(converted.data() + convertedFrames * kAudioChannels)};
    const int made = swr_convert(resample.get(), out, room,
                                 source ? const_cast<const std::uint8_t**>(source->extended_data) : nullptr, inFrames);
    if (made > 0) convertedFrames += static_cast<std::size_t>(made);
}

bool Decoding::receiveFrames() {
    bool any = false;
    for (;;) {
        const int status = avcodec_receive_frame(decoder.get(), frame.get());
        if (status == AVERROR_EOF) {
            // Rate conversion holds back a few samples, and this brings out the last of them.
            convert(nullptr);
            drained = true;
            return true;
        }
        // Usually the decoder asking for another packet; an error ends the loop in the same way.
        if (status < 0) return any;
        convert(frame.get());
        av_frame_unref(frame.get());
        any = true;
    }
}

// Decodes until some samples are ready or the file has ended. A damaged
// packet is skipped, as players do.
bool Decoding::refill() {
    readFrames = 0;
    convertedFrames = 0;
    while (convertedFrames == 0 && !drained) {
        if (inputEnded) {
            receiveFrames();
            if (!drained) drained = true;  // a decoder that never reports its end
            continue;
        }
        const int status = av_read_frame(input.get(), packet.get());
        if (status < 0) {
            // A null packet tells the decoder that no more input follows, so it releases the
            // frames it still holds. A read error is treated like the end of the file.
            avcodec_send_packet(decoder.get(), nullptr);
            inputEnded = true;
            continue;
        }
        if (packet->stream_index == streamIndex) {
            avcodec_send_packet(decoder.get(), packet.get());
            receiveFrames();
        }
        av_packet_unref(packet.get());
    }
    return convertedFrames > 0;
}

class FfmpegAudioDecoder final : public AudioDecoder {
public:
    explicit FfmpegAudioDecoder(std::unique_ptr<Decoding> decoding) : decoding_(std::move(decoding)) {}
    std::size_t read(std::int16_t* out, std::size_t frames) override;

private:
    std::unique_ptr<Decoding> decoding_;
};

std::size_t FfmpegAudioDecoder::read(std::int16_t* out, std::size_t frames) {
    Decoding& d = *decoding_;
    std::size_t done = 0;
    while (done < frames) {
        // One request may span several refills: with 300 frames left and 1024 wanted, it copies
        // 300, refills and goes on. Once drained, both counts stay 0 and refill() keeps returning
        // false, so later calls return 0.
        if (d.readFrames == d.convertedFrames && !d.refill()) break;
        const std::size_t taken = std::min(frames - done, d.convertedFrames - d.readFrames);
        std::memcpy(out + done * kAudioChannels, d.converted.data() + d.readFrames * kAudioChannels,
                    taken * kAudioChannels * sizeof(std::int16_t));
        d.readFrames += taken;
        done += taken;
    }
    return done;
}

}  // namespace

std::unique_ptr<AudioDecoder> openFfmpegDecoder(int descriptor, const std::string& demuxer, int sampleRate) {
    quietLibraryLog();
    auto decoding = std::make_unique<Decoding>();
    decoding->sampleRate = sampleRate;
    if (sampleRate <= 0 || !decoding->openStream(descriptor, demuxer) || !decoding->openResampler()) return nullptr;
    return std::make_unique<FfmpegAudioDecoder>(std::move(decoding));
}

}  // namespace platform::media
