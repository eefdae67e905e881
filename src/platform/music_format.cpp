#include "platform/music_format.h"

#include <array>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr std::uint32_t kMaxWavChannels = 8;
constexpr std::uint32_t kLowestRate = 1000;  // of WAV and FLAC
constexpr std::uint32_t kHighestRate = 384000;
constexpr std::uint32_t kMaxWavFormatChunk = 1024;
constexpr std::uint32_t kMaxWavChunk = 16u << 20;  // the mixer reads metadata chunks whole
constexpr int kMaxWavChunks = 256;
constexpr std::size_t kId3HeaderBytes = 10;

constexpr std::uint16_t kWavPcm = 1, kWavFloat = 3, kWavAlaw = 6, kWavMulaw = 7, kWavExtensible = 0xFFFE;

std::uint32_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t le32(const unsigned char* p) { return le16(p) | (le16(p + 2) << 16); }

// Exactly `bytes` bytes at `offset`, or false.
bool readExactly(const MusicBytes& read, std::uint64_t offset, void* out, std::size_t bytes) {
    return read(offset, out, bytes) == bytes;
}

// ---- WAV ----

struct WavFormat {
    std::uint32_t tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
};

WavFormat readWavFormat(const unsigned char* chunk, std::uint32_t size) {
    WavFormat format{le16(chunk), le16(chunk + 2), le32(chunk + 4), le16(chunk + 12), le16(chunk + 14)};
    // The extensible header names the real sample format in its sub-format's first two bytes.
    if (format.tag == kWavExtensible) format.tag = size >= 40 ? le16(chunk + 24) : 0;
    return format;
}

bool playableWavFormat(const WavFormat& f) {
    if (f.channels < 1 || f.channels > kMaxWavChannels || f.rate < kLowestRate || f.rate > kHighestRate)
        return false;
    const bool bitsFit = (f.tag == kWavPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)) ||
                         (f.tag == kWavFloat && (f.bits == 32 || f.bits == 64)) ||
                         ((f.tag == kWavAlaw || f.tag == kWavMulaw) && f.bits == 8);
    return bitsFit && f.blockAlign == f.channels * f.bits / 8;
}

// The chunks after "RIFF....WAVE": a playable fmt chunk, then the data.
// Chunks after the data are passed over; the data may run past the file's
// end, as in a recording cut short.
bool playableWav(const MusicBytes& read, std::uint64_t size) {
    std::uint64_t offset = 12;
    bool formatFound = false;
    for (int chunks = 0; chunks < kMaxWavChunks && offset + 8 <= size; ++chunks) {
        unsigned char header[8];
        if (!readExactly(read, offset, header, sizeof header)) return false;
        const std::uint32_t chunkSize = le32(header + 4);
        if (std::memcmp(header, "data", 4) == 0) return formatFound && chunkSize > 0;
        if (chunkSize > kMaxWavChunk || offset + 8 + chunkSize > size) return false;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (formatFound || chunkSize < 16 || chunkSize > kMaxWavFormatChunk) return false;
            std::array<unsigned char, kMaxWavFormatChunk> chunk{};
            if (!readExactly(read, offset + 8, chunk.data(), chunkSize)) return false;
            if (!playableWavFormat(readWavFormat(chunk.data(), chunkSize))) return false;
            formatFound = true;
        }
        offset += 8 + chunkSize + (chunkSize & 1);
    }
    return false;
}

// ---- MPEG audio ----

struct MpegFrame {
    int version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = 0;    // 3: layer I, 2: layer II, 1: layer III (as coded)
    int rateIndex = 0;
    std::uint32_t length = 0;  // bytes of the frame with its header
};

// The frame a four-byte header starts; length 0 when it is no header.
MpegFrame mpegFrame(const unsigned char* h) {
    static constexpr int kBitrates[5][16] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 layers II, III
    };
    static constexpr int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    MpegFrame frame;
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return frame;
    frame.version = (h[1] >> 3) & 3;
    frame.layer = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4;
    frame.rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    if (frame.version == 1 || frame.layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || frame.rateIndex == 3 ||
        (h[3] & 3) == 2)
        return frame;
    const bool mpeg1 = frame.version == 3;
    const int table = mpeg1 ? 3 - frame.layer : (frame.layer == 3 ? 3 : 4);
    const long bitrate = kBitrates[table][bitrateIndex] * 1000L;
    const long rate = kRates[frame.version][frame.rateIndex];
    if (frame.layer == 3) frame.length = static_cast<std::uint32_t>((12 * bitrate / rate + padding) * 4);
    else if (frame.layer == 1 && !mpeg1) frame.length = static_cast<std::uint32_t>(72 * bitrate / rate + padding);
    else frame.length = static_cast<std::uint32_t>(144 * bitrate / rate + padding);
    return frame;
}

bool sameStream(const MpegFrame& a, const MpegFrame& b) {
    return b.length > 0 && a.version == b.version && a.layer == b.layer && a.rateIndex == b.rateIndex;
}

// The end of an ID3v2 tag at offset 0 (its sizes are 7 bits a byte), or 0 without one.
std::uint64_t id3TagEnd(const unsigned char* h) {
    if (std::memcmp(h, "ID3", 3) != 0 || ((h[6] | h[7] | h[8] | h[9]) & 0x80) != 0) return 0;
    const std::uint64_t body = (std::uint64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
    const bool footer = (h[5] & 0x10) != 0;
    return kId3HeaderBytes + body + (footer ? kId3HeaderBytes : 0);
}

// The mixer's tag reader copies the text of a title, artist, album,
// copyright or user text frame from a buffer of 1024 bytes by the frame's own
// size, so a frame of that kind declaring 1024 bytes or more makes it read
// past the buffer. Any such frame header anywhere in the tag (a frame is
// looked for at every offset, so no misreading of the frame list can pass one
// over) refuses the file, as does a tag too long to look through.
constexpr std::uint64_t kMixerTagBuffer = 1024;
constexpr std::uint64_t kLongestTag = 16u << 20;

bool tagFramesFitTheMixer(const MusicBytes& read, const unsigned char* head, std::uint64_t tagEnd, std::uint64_t size) {
    const std::uint64_t end = std::min(tagEnd + kId3HeaderBytes, size);
    if (end > kLongestTag) return false;
    std::vector<unsigned char> tag(static_cast<std::size_t>(end));
    if (!readExactly(read, 0, tag.data(), tag.size())) return false;
    const int version = head[3];
    static const char* const kLongKeys[] = {"TIT2", "TPE1", "TALB", "TCOP", "TXXX"};
    static const char* const kShortKeys[] = {"TT2", "TP1", "TAL", "TCR"};
    for (std::size_t i = kId3HeaderBytes; i + 10 <= tag.size(); ++i) {
        const unsigned char* at = &tag[i];
        std::uint64_t frameSize = 0;
        if (version == 2) {
            if (std::none_of(std::begin(kShortKeys), std::end(kShortKeys), [&](const char* key) { return std::memcmp(at, key, 3) == 0; }))
                continue;
            frameSize = (std::uint64_t{at[3]} << 16) | (at[4] << 8) | at[5];
        } else {
            if (std::none_of(std::begin(kLongKeys), std::end(kLongKeys), [&](const char* key) { return std::memcmp(at, key, 4) == 0; }))
                continue;
            frameSize = version == 4 ? (std::uint64_t{at[4] & 0x7Fu} << 21) | ((at[5] & 0x7Fu) << 14) | ((at[6] & 0x7Fu) << 7) | (at[7] & 0x7Fu)
                                     : (std::uint64_t{at[4]} << 24) | (std::uint64_t{at[5]} << 16) | (at[6] << 8) | at[7];
        }
        if (frameSize >= kMixerTagBuffer) return false;
    }
    return true;
}

// A frame within the search window whose next frame follows it (or which
// ends the file), as a decoder synchronising on the stream needs.
bool mpegStreamAt(const MusicBytes& read, std::uint64_t start, std::uint64_t size) {
    if (start >= size) return false;
    std::vector<unsigned char> window(static_cast<std::size_t>(std::min<std::uint64_t>(kMp3SearchWindow, size - start)));
    if (!readExactly(read, start, window.data(), window.size())) return false;
    for (std::size_t i = 0; i + 4 <= window.size(); ++i) {
        const MpegFrame frame = mpegFrame(&window[i]);
        if (frame.length == 0) continue;
        const std::uint64_t next = start + i + frame.length;
        if (next == size) return true;
        unsigned char following[4];
        if (next + 4 <= size && readExactly(read, next, following, sizeof following) &&
            sameStream(frame, mpegFrame(following)))
            return true;
    }
    return false;
}

// ---- FLAC and Ogg ----

// "fLaC" and a STREAMINFO block within the format's own bounds: blocks of
// 16 samples or more, a rate, and 4 to 32 bits a sample.
bool playableFlac(const MusicBytes& read, std::uint64_t start) {
    unsigned char h[4 + 4 + 34];
    if (!readExactly(read, start, h, sizeof h) || std::memcmp(h, "fLaC", 4) != 0) return false;
    const bool streamInfo = (h[4] & 0x7F) == 0 && h[5] == 0 && h[6] == 0 && h[7] == 34;
    const std::uint32_t smallest = (std::uint32_t{h[8]} << 8) | h[9], largest = (std::uint32_t{h[10]} << 8) | h[11];
    const std::uint32_t rate = (std::uint32_t{h[18]} << 12) | (h[19] << 4) | (h[20] >> 4);
    const std::uint32_t bits = (((h[20] & 1u) << 4) | (h[21] >> 4)) + 1;
    return streamInfo && smallest >= 16 && largest >= smallest && rate >= kLowestRate && rate <= kHighestRate &&
           bits >= 4 && bits <= 32;
}

// The codec of an Ogg stream from its first packet.
MusicFormat oggFormat(const MusicBytes& read) {
    unsigned char page[27 + 255 + 8];
    const std::size_t got = read(0, page, sizeof page);
    if (got < 27 || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return MusicFormat::None;
    const std::size_t packet = 27 + page[26];
    if (packet + 8 > got) return MusicFormat::None;
    if (std::memcmp(page + packet, "OpusHead", 8) == 0) return MusicFormat::OggOpus;
    if (std::memcmp(page + packet, "\x01vorbis", 7) == 0) return MusicFormat::OggVorbis;
    return MusicFormat::None;
}

}  // namespace

MusicFormat musicFormatOf(const MusicBytes& read, std::uint64_t size) {
    unsigned char head[12] = {};
    if (size < sizeof head || !readExactly(read, 0, head, sizeof head)) return MusicFormat::None;
    if (std::memcmp(head, "OggS", 4) == 0) return oggFormat(read);
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return playableWav(read, size) ? MusicFormat::Wav : MusicFormat::None;
    const std::uint64_t afterTag = id3TagEnd(head);
    unsigned char mark[4] = {};
    if (afterTag + 4 <= size && readExactly(read, afterTag, mark, sizeof mark) && std::memcmp(mark, "fLaC", 4) == 0)
        return playableFlac(read, afterTag) ? MusicFormat::Flac : MusicFormat::None;
    if (afterTag > 0 && !tagFramesFitTheMixer(read, head, afterTag, size)) return MusicFormat::None;
    return mpegStreamAt(read, afterTag, size) ? MusicFormat::Mp3 : MusicFormat::None;
}

const char* demuxerOf(MusicFormat format) {
    switch (format) {
        case MusicFormat::OggVorbis:
        case MusicFormat::OggOpus: return "ogg";
        case MusicFormat::Mp3: return "mp3";
        case MusicFormat::Wav: return "wav";
        case MusicFormat::Flac: return "flac";
        case MusicFormat::None: break;
    }
    return nullptr;
}

}  // namespace platform
