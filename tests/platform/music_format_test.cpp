// The music check on headers built byte by byte: every format the player
// plays is recognised, and every header the decoders cannot take is refused
// before they see it, reading a bounded part of the file whatever its size.
#include "platform/music_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using platform::MusicFormat;

// The bytes are taken out by shifts, low byte first, so the result is the same on a host of any
// byte order. The rate 44100 is 0xAC44, so le32 gives 44 AC 00 00.
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The defaults form a valid file: 2 channels of 16 bits make 2 * 16 / 8 = 4 bytes a block, and 400
// bytes of sound are 100 blocks. The fields are independent and nothing recomputes blockAlign, so
// a test that changes channels or bits must set it too, unless the mismatch is what it tests.
struct WavHeader {
    unsigned tag = 1, channels = 2, rate = 44100, blockAlign = 4, bits = 16;
    unsigned formatSize = 16;
    std::string before;  // chunks between "WAVE" and "fmt "
    unsigned dataSize = 400;
};

std::string chunk(const std::string& id, const std::string& body) { return id + le32(static_cast<unsigned>(body.size())) + body; }

// The byte rate is derived from rate and blockAlign, 44100 * 4 = 176400 by default, and wraps for
// the largest rates. For the defaults the RIFF size is 4 + 24 + 408 = 436, in a file of 444 bytes.
std::string wav(const WavHeader& h) {
    std::string format = le16(h.tag) + le16(h.channels) + le32(h.rate) + le32(h.rate * h.blockAlign) +
                         le16(h.blockAlign) + le16(h.bits);
    // A larger formatSize is backed by real zeros, so a 64 KiB fmt chunk is refused for its size
    // and not for being cut. A smaller one is only declared: with 14, all 16 bytes are still
    // written, and the last two lie where the next chunk would begin.
    format.resize(std::max<std::size_t>(h.formatSize, 16), '\0');
    // `before` goes in unchecked, so a test can put a chunk there whose declared size has no body
    // behind it.
    const std::string body = "WAVE" + h.before + "fmt " + le32(h.formatSize) + format + "data" + le32(h.dataSize) +
                             std::string(h.dataSize, '\x10');
    return "RIFF" + le32(static_cast<unsigned>(body.size())) + body;
}

// Reads from bytes in memory, counting what was read.
struct MemoryFile {
    std::string bytes;
    std::uint64_t size;
    mutable std::uint64_t bytesRead = 0;

    // `bytes` is declared before `size`, so it is initialised first and size() here reads the
    // member, not the moved-from argument. Swapping the two declarations would break this.
    explicit MemoryFile(std::string b) : bytes(std::move(b)), size(bytes.size()) {}
    // A size larger than the bytes given stands for a huge file without the memory for it.
    MemoryFile(std::string b, std::uint64_t virtualSize) : bytes(std::move(b)), size(virtualSize) {}

    // Past the bytes given, the file is zeros up to its size.
    MusicFormat format() const {
        return platform::musicFormatOf(
            [this](std::uint64_t offset, void* out, std::size_t count) -> std::size_t {
                // Reads at or past the end deliver nothing. This also keeps size - offset below
                // from wrapping round.
                if (offset >= size) return 0;
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset));
                std::memset(out, 0, n);
                // The buffer is already zeroed, so just the part that overlaps the real bytes is
                // copied. Without this check, bytes.size() - offset would wrap for an offset in
                // the zero tail.
                if (offset < bytes.size())
                    std::memcpy(out, bytes.data() + offset, std::min<std::size_t>(n, bytes.size() - offset));
                // Counts the bytes delivered, zeros of the tail included, so that the bound on
                // reading covers the virtual part too. The member is mutable because format() is
                // const, and it adds up over repeated calls.
                bytesRead += n;
                return n;
            },
            size);
    }
};

MusicFormat formatOf(const std::string& bytes) { return MemoryFile(bytes).format(); }

// Each header keeps blockAlign equal to channels * bits / 8: 1 * 2 for mono, 2 * 4 for floats, 8 *
// 3 = 24 for eight channels of 24 bits. The LIST body has an even length, 30, because RIFF chunks
// are padded to even sizes and chunk() adds no padding.
TEST(MusicFormat, WavHeadersTheDecodersTakeAreWav) {
    WavHeader mono;
    mono.channels = 1;
    mono.blockAlign = 2;
    WavHeader floats;
    floats.tag = 3;
    floats.bits = 32;
    floats.blockAlign = 8;
    WavHeader eightChannels24;
    eightChannels24.channels = 8;
    eightChannels24.bits = 24;
    eightChannels24.blockAlign = 24;
    WavHeader withList;
    withList.before = chunk("LIST", std::string(30, 'i'));
    for (const WavHeader& h : {WavHeader{}, mono, floats, eightChannels24, withList})
        EXPECT_EQ(formatOf(wav(h)), MusicFormat::Wav) << h.channels << " channels, " << h.bits << " bits";
}

TEST(MusicFormat, AbsurdWavHeadersAreRefused) {
    struct Case {
        const char* what;
        WavHeader header;
    };
    // Starts from the valid default header, so a refusal comes from what the case changes. Where a
    // second field would give the file away first, it is changed along: nine channels get a
    // blockAlign of 9 * 2 = 18, leaving the channel count as the fault.
    auto with = [](auto change) {
        WavHeader h;
        change(h);
        return h;
    };
    const Case cases[] = {
        {"no channels", with([](WavHeader& h) { h.channels = 0; h.blockAlign = 0; })},
        {"no channels, aligned", with([](WavHeader& h) { h.channels = 0; })},
        {"nine channels", with([](WavHeader& h) { h.channels = 9; h.blockAlign = 18; })},
        {"65535 channels", with([](WavHeader& h) { h.channels = 65535; })},
        {"rate 0", with([](WavHeader& h) { h.rate = 0; })},
        {"rate 4 GHz", with([](WavHeader& h) { h.rate = 0xFFFFFFFF; })},
        {"block alignment 0", with([](WavHeader& h) { h.blockAlign = 0; })},
        {"block alignment 3", with([](WavHeader& h) { h.blockAlign = 3; })},
        {"block alignment 65535", with([](WavHeader& h) { h.blockAlign = 65535; })},
        {"0 bits", with([](WavHeader& h) { h.bits = 0; })},
        {"12 bits", with([](WavHeader& h) { h.bits = 12; })},
        {"unknown sample format", with([](WavHeader& h) { h.tag = 0x55; })},
        {"fmt chunk too short", with([](WavHeader& h) { h.formatSize = 14; })},
        {"fmt chunk of 64 KiB", with([](WavHeader& h) { h.formatSize = 65536; })},
        {"metadata chunk past the end", with([](WavHeader& h) { h.before = "LIST" + le32(0xFFFFFFF0); })},
        {"no sound", with([](WavHeader& h) { h.dataSize = 0; })},
    };
    for (const Case& c : cases) EXPECT_EQ(formatOf(wav(c.header)), MusicFormat::None) << c.what;

    const std::string whole = wav(WavHeader{});
    // The fmt chunk begins at 12, after "RIFF", the size and "WAVE". Cutting at fmt + 10 leaves
    // its name, its size and the two bytes of the tag. Both cut files keep the RIFF size of the
    // whole one.
    const std::size_t fmt = whole.find("fmt ");
    EXPECT_EQ(formatOf(whole.substr(0, fmt) + whole.substr(whole.find("data"))), MusicFormat::None) << "no fmt";
    EXPECT_EQ(formatOf(whole.substr(0, fmt + 10)), MusicFormat::None) << "cut in the fmt chunk";
}

// One MPEG-1 layer III frame header (128 kbit/s, 44.1 kHz): 417 bytes a frame.
std::string mp3Frame() {
    // The frame length is 144 * 128000 / 44100 = 417.96, rounded down as no padding is flagged. It
    // has to be exact, since the next frame's header is looked for at that distance.
    std::string frame(417, '\0');
    frame.replace(0, 4, "\xFF\xFB\x90\xC0", 4);
    return frame;
}

std::string id3Tag(unsigned bodySize) {
    // ID3v2 stores the tag size with 7 bits in each byte, the top bit clear: 2000 = 15 * 128 + 80
    // becomes 00 00 0F 50. The size leaves out the 10 bytes of the tag's own header.
    std::string size = {static_cast<char>((bodySize >> 21) & 0x7F), static_cast<char>((bodySize >> 14) & 0x7F),
                        static_cast<char>((bodySize >> 7) & 0x7F), static_cast<char>(bodySize & 0x7F)};
    // The length 6 is given because the literal holds zero bytes, at which the plain constructor
    // would stop.
    return std::string("ID3\x03\x00\x00", 6) + size + std::string(bodySize, '\0');
}

TEST(MusicFormat, MpegAudioIsFoundWhereTheStreamBegins) {
    const std::string frames = mp3Frame() + mp3Frame() + mp3Frame();
    EXPECT_EQ(formatOf(frames), MusicFormat::Mp3);
    EXPECT_EQ(formatOf(id3Tag(2000) + frames), MusicFormat::Mp3);
    EXPECT_EQ(formatOf(std::string(1000, 'x') + frames), MusicFormat::Mp3) << "junk before the stream";
    // The junk fills the whole window, so the first frame starts exactly at its end. The letter x
    // is no sync byte, so the junk itself can't pass for a frame.
    EXPECT_EQ(formatOf(std::string(platform::kMp3SearchWindow, 'x') + frames), MusicFormat::None)
        << "a stream beyond the search window";
    EXPECT_EQ(formatOf(mp3Frame().substr(0, 4) + std::string(2000, '\0')), MusicFormat::None)
        << "a header no frame follows";
}

// An ID3v2 tag of the given version holding one text frame of `size` bytes.
std::string taggedFrame(int version, const std::string& key, unsigned size) {
    // The key's length must suit the version: three letters and a 3-byte size in version 2, four
    // letters, a 4-byte size and two flag bytes in 3 and 4. Version 4 packs 7 bits a byte, so 1024
    // is 00 00 08 00 there and 00 00 04 00 in version 3.
    std::string header = key;
    if (version == 2) {
        header += {static_cast<char>(size >> 16), static_cast<char>(size >> 8), static_cast<char>(size)};
    } else if (version == 4) {
        header += {static_cast<char>((size >> 21) & 0x7F), static_cast<char>((size >> 14) & 0x7F),
                   static_cast<char>((size >> 7) & 0x7F), static_cast<char>(size & 0x7F), 0, 0};
    } else {
        header += {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                   static_cast<char>(size), 0, 0};
    }
    const std::string body = header + std::string(size, 'a');
    // id3Tag writes version 3 and a body of zeros. The version byte is patched and the body
    // replaced by one of equal length, so the tag's size stays right.
    std::string tag = id3Tag(static_cast<unsigned>(body.size()));
    tag[3] = static_cast<char>(version);
    tag.replace(10, body.size(), body);
    return tag;
}

// The mixer copies a title, artist, album, copyright or user text frame from
// a buffer of 1024 bytes by the frame's size: a file whose tag holds a longer
// one (or declares one, past the tag's end) is refused, of every tag version;
// other frames of any size, and short text frames, pass.
TEST(MusicFormat, TagTextFramesTheMixerWouldCopyPastItsBufferAreRefused) {
    const std::string frames = mp3Frame() + mp3Frame() + mp3Frame();
    struct Case {
        int version;
        const char* key;
        unsigned size;
        MusicFormat expected;
    };
    // The pair 1023 and 1024 pins the limit, which holds for the three-letter keys of version 2
    // too. APIC and COMM are far over it and pass, as they are not among the frames copied.
    for (const Case& c : {Case{3, "TIT2", 1023, MusicFormat::Mp3}, Case{3, "TIT2", 1024, MusicFormat::None},
                          Case{4, "TPE1", 5000, MusicFormat::None}, Case{4, "TALB", 100, MusicFormat::Mp3},
                          Case{3, "TCOP", 2000, MusicFormat::None}, Case{4, "TXXX", 1500, MusicFormat::None},
                          Case{2, "TT2", 1024, MusicFormat::None}, Case{2, "TP1", 10, MusicFormat::Mp3},
                          Case{2, "TCR", 4000, MusicFormat::None}, Case{3, "APIC", 50000, MusicFormat::Mp3},
                          Case{4, "COMM", 3000, MusicFormat::Mp3}})
        EXPECT_EQ(formatOf(taggedFrame(c.version, c.key, c.size) + frames), c.expected) << c.key << " " << c.size;
    // The fuzzer's case: a tag of 35 bytes whose first frame declares 177 MB.
    std::string declared = taggedFrame(4, "TCOP", 10);
    // Offset 14 is the frame's size field, after the 10-byte tag header and the 4-letter key. Read
    // 7 bits a byte, the letters TSSE give 84 * 2^21 + 83 * 2^14 + 83 * 2^7 + 69 = 177531333.
    declared.replace(14, 4, "TSSE");
    EXPECT_EQ(formatOf(declared + frames), MusicFormat::None);
}

// A file of zeros named as music is judged on its first bytes, not read to its end.
TEST(MusicFormat, AFileOfZerosIsRefusedAfterABoundedRead) {
    const MemoryFile zeros(std::string(), 4ull << 30);
    EXPECT_EQ(zeros.format(), MusicFormat::None);
    EXPECT_LE(zeros.bytesRead, 2 * platform::kMp3SearchWindow);
    // With a tag in front the search has to go on behind it, and must stay within the same bound.
    const MemoryFile tagThenZeros(id3Tag(100), 4ull << 30);
    EXPECT_EQ(tagThenZeros.format(), MusicFormat::None);
    EXPECT_LE(tagThenZeros.bytesRead, 2 * platform::kMp3SearchWindow);
}

TEST(MusicFormat, OggAndFlacAreKnownByTheirFirstPacket) {
    // The page holds one segment whose length is a single byte, so a packet must stay under 255
    // bytes. The 20 zero bytes include the checksum, so these pages are recognised only while the
    // check does not verify it.
    auto oggPage = [](const std::string& packet) {
        return std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string(1, '\x01') +
               std::string(1, static_cast<char>(packet.size())) + packet;
    };
    EXPECT_EQ(formatOf(oggPage(std::string("\x01vorbis", 7) + std::string(23, '\0'))), MusicFormat::OggVorbis);
    EXPECT_EQ(formatOf(oggPage("OpusHead" + std::string(11, '\0'))), MusicFormat::OggOpus);
    // As long as the Vorbis packet, 30 bytes, so it is the content that decides.
    EXPECT_EQ(formatOf(oggPage("theora-video-packet" + std::string(11, '\0'))), MusicFormat::None);

    // STREAMINFO: block sizes (4096), frame sizes, then 20 bits of sample
    // rate (44100), 3 of channels less one (1), 5 of bits a sample less one (15).
    std::string info(34, '\0');
    info[0] = info[2] = '\x10';
    info[10] = '\x0A';
    info[11] = '\xC4';
    // 44100 is 0x0AC44 in 20 bits: 0A, C4 and the upper 4 of this byte. The lower 2 is 001 for two
    // channels, then the top bit of the sample size; the F of the next byte completes 01111 = 15,
    // for 16 bits.
    info[12] = '\x42';
    info[13] = '\xF0';
    const std::string flac = std::string("fLaC\0\0\0\x22", 8) + info + std::string(100, '\0');
    EXPECT_EQ(formatOf(flac), MusicFormat::Flac);
    EXPECT_EQ(formatOf(id3Tag(50) + flac), MusicFormat::Flac);
    struct Damage {
        const char* what;
        std::size_t at;
        char value;
    };
    // Offsets count from the start of the file, where info begins at 8: 18 is info[10], 8 is the
    // smallest block size, and 21 is info[13], whose clearing leaves 0 + 1 = 1 bit a sample.
    for (const Damage& d : {Damage{"no rate", 18, '\0'},
                            Damage{"blocks of 0 samples", 8, '\0'}, Damage{"1 bit a sample", 21, '\0'}}) {
        std::string damaged = flac;
        damaged[d.at] = d.value;
        // The rate spans three bytes, so all must be cleared to make it 0.
        if (d.at == 18) damaged[19] = damaged[20] = '\0';
        EXPECT_EQ(formatOf(damaged), MusicFormat::None) << d.what;
    }
}

TEST(MusicFormat, OtherFilesAreNoMusic) {
    // Literals with zero bytes inside are given their length. "\x20" stands apart from "AIFF"
    // because the escape would otherwise take the A as another hex digit.
    for (const std::string& bytes :
         {std::string(), std::string("not a sound at all\n"), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'),
          std::string("FORM\0\0\0\x20" "AIFF", 12) + std::string(100, '\0'), std::string("MThd") + std::string(100, '\0'),
          std::string("#EXTM3U\n#EXTINF:10,\n/etc/passwd\n")})
        EXPECT_EQ(formatOf(bytes), MusicFormat::None) << bytes.substr(0, 8);
    // The formats are listed by hand, so a new one must be added here to have its demuxer checked.
    for (MusicFormat format : {MusicFormat::OggVorbis, MusicFormat::OggOpus, MusicFormat::Mp3, MusicFormat::Wav,
                               MusicFormat::Flac})
        EXPECT_NE(platform::demuxerOf(format), nullptr);
    EXPECT_EQ(platform::demuxerOf(MusicFormat::None), nullptr);
}

}  // namespace
