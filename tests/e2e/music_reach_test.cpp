// A show's music reaches nothing but its own file, through the real player
// with --capture and --record: a name that reads as a URL stays a file of the
// show, a file that also reads as a playlist plays its own sound and never
// the file it names, and music whose header the decoders cannot take, or a
// file of zeros named as music, is refused at the script's call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "player_fixture.h"
#include "support/media_reader.h"

namespace e2e {
namespace {

using test_support::MediaContents;
using test_support::readMedia;

std::string musicScript(const std::string& name) {
    return "warpper.initSound();\n"
           "warpper.createStream(\"" + name + "\");\n"
           "warpper.playStream();\n"
           "int n = 0;\n"
           "while (n < 15) {\n"
           "  warpper.clear(1, 1);\n"
           "  warpper.flip();\n"
           "  n = n + 1;\n"
           "}\n";
}

// A TCP listener on 127.0.0.1 that nothing should ever connect to.
class Listener {
public:
    Listener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        if (socket_ >= 0) ::close(socket_);
    }
    int port() const { return port_; }
    // Whether a connection is waiting to be accepted.
    bool connected() const {
        pollfd waiting{socket_, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// One MPEG-1 layer III frame of silence (128 kbit/s, 44.1 kHz, mono): a
// header and zero side information.
std::string silentMp3Frames(int count) {
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\xC0';
    std::string frames;
    for (int i = 0; i < count; ++i) frames += frame;
    return frames;
}

class MusicReach : public ShowTest {
protected:
    std::string recording() const { return (rootDir() / "show.mkv").string(); }
    PlayerRun record() const { return play({"--fps", "30", "--record", recording()}); }
};

// The script names its music as a URL; the name is a path of the show
// folder, whose file plays and is recorded, and nothing is asked of the network.
TEST_F(MusicReach, AMusicNameThatReadsAsAUrlIsAFileOfTheShow) {
    const Listener listener;
    ASSERT_GT(listener.port(), 0);
    const std::string host = "127.0.0.1:" + std::to_string(listener.port());
    std::filesystem::create_directories(showDir() / "http:" / host);
    test_support::writeToneWav((showDir() / "http:" / host / "x.wav").string(), 1.0);
    writeScript(musicScript("http://" + host + "/x.wav"));

    const PlayerRun run = record();
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_FALSE(listener.connected()) << "the player connected to " << host;
    const MediaContents media = readMedia(recording(), false);
    EXPECT_GT(media.soundFramesFrom(0), 0u) << "the show's own file is not in the recording";
}

// music.mp3 begins as a playlist that names a file outside the show and
// goes on as MPEG audio of silence: live play and the recording both decode
// the silence, and the file outside is never heard.
TEST_F(MusicReach, AFileThatIsAlsoAPlaylistPlaysItselfNotWhatItNames) {
    // The file outside: a recording of a tone, in a container a playlist may name.
    const std::filesystem::path toneShow = rootDir() / "tone-show";
    std::filesystem::create_directories(toneShow);
    test_support::writeToneWav((toneShow / "tone.wav").string(), 2.0);
    std::ofstream(toneShow / "script.txt") << musicScript("tone.wav");
    const std::filesystem::path outside = rootDir() / "outside.mkv";
    const PlayerRun made = runPlayer({"--headless", "--mute", "--fps", "30", "--size", "16x16", "--record",
                                      outside.string(), toneShow.string()});
    ASSERT_EQ(made.exitStatus, 0) << describe(made);
    ASSERT_GT(readMedia(outside.string(), false).soundFramesFrom(0), 0u);
    const std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n"
                                 "#EXTINF:10.0,\n" + outside.string() + "\n#EXT-X-ENDLIST\n";
    std::ofstream(showDir() / "music.mp3", std::ios::binary) << playlist << silentMp3Frames(120);
    writeScript(musicScript("music.mp3"));

    const PlayerRun run = record();
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "") << "the decoders' notes on the text before the stream";
    const MediaContents media = readMedia(recording(), false);
    ASSERT_GT(media.sampleFrames(), 0u);
    EXPECT_EQ(media.soundFramesFrom(0), 0u) << "the recording holds sound the show's file does not";
    EXPECT_EQ(readMedia((captureDir() / "audio.wav").string()).soundFramesFrom(0), 0u);
}

// MPEG audio with a stretch of noise in it plays for half a second of the
// wall clock; the decoder skips the noise without a word on standard error.
TEST_F(MusicReach, DamagedMpegAudioPlaysWithoutTheDecodersNotes) {
    std::string noise(3000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(showDir() / "damaged.mp3", std::ios::binary) << silentMp3Frames(3) << noise << silentMp3Frames(40);
    writeScript("warpper.initSound();\n"
                "warpper.createStream(\"damaged.mp3\");\n"
                "warpper.playStream();\n"
                "timer.start();\n"
                "while (timer.getTime() < 500) {\n"
                "  warpper.clear(1, 1);\n"
                "  warpper.flip();\n"
                "}\n");
    const PlayerRun run = runPlayer({"--headless", "--mute", "--size", "64x48", showDir().string()});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "");
}

// An ID3v2.4 tag of 35 bytes whose one frame, TPE1, claims a size far past the tag's end.
std::string tagWithAnOverlongFrame() {
    const std::string body = std::string("TPE1TSSE\0\0\0\x0f\0\0\x03Lavf5C\xf7", 22) + std::string(13, '\0');
    return std::string("ID3\x04\0\0\0\0\0\x23", 10) + body;
}

std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A 16-bit PCM WAV header of the channels and rate given, with some sound.
std::string wavWith(unsigned channels, unsigned rate, unsigned blockAlign) {
    const std::string format =
        le16(1) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(16);
    const std::string body = "WAVEfmt " + le32(16) + format + "data" + le32(4000) + std::string(4000, '\x10');
    return "RIFF" + le32(static_cast<unsigned>(body.size())) + body;
}

// Music the decoders would divide by zero on, scan for minutes, or read
// past a buffer of (the mixer's reader of the tag's frames), ends the
// show at the script's call with the message of music that cannot be
// opened, in play, capture and recording alike, and the capture's sound
// track is still a whole file.
TEST_F(MusicReach, MusicTheDecodersCannotTakeIsNotFoundInEveryOutput) {
    struct Music {
        const char* name;
        std::string bytes;
        std::uint64_t size;  // beyond the bytes, zeros
    };
    const Music musics[] = {
        {"zero-channels.wav", wavWith(0, 44100, 4), 0},
        {"zero-rate.wav", wavWith(2, 0, 4), 0},
        {"zero-alignment.wav", wavWith(2, 44100, 0), 0},
        {"zeros.mp3", "", (4ull << 30) + 1},  // 4 GiB of zeros, sparse
        {"overlong-tag-frame.mp3", tagWithAnOverlongFrame() + silentMp3Frames(40), 0},
    };
    struct Output {
        const char* what;
        std::vector<std::string> options;
    };
    const Output outputs[] = {
        {"play", {"--headless", "--mute", "--fps", "30", showDir().string()}},
        {"capture", {"--headless", "--mute", "--fps", "30", "--overwrite", "--capture", captureDir().string(),
                     showDir().string()}},
        {"record", {"--headless", "--mute", "--fps", "30", "--overwrite", "--record", recording(), showDir().string()}},
    };
    for (const Music& music : musics) {
        {
            std::ofstream out(showDir() / music.name, std::ios::binary);
            out << music.bytes;
        }
        if (music.size > 0) std::filesystem::resize_file(showDir() / music.name, music.size);
        writeScript(musicScript(music.name));
        for (const Output& output : outputs) {
            const PlayerRun run = runPlayer(output.options);
            EXPECT_EQ(run.exitStatus, 255) << music.name << ", " << output.what << ": " << describe(run);
            // The script's line with its caret, where the file was looked for, then the
            // failure's line; nothing of the decoders' own.
            const std::string last = "Error critico: Error '" + std::string(music.name) + "' no encontrado.\n";
            const std::string where = "script.txt:2:22: '" + (showDir() / music.name).string() +
                                      "' is there, but cannot be played (not a sound file the player decodes, or no "
                                      "warpper.initSound() before)\n";
            EXPECT_EQ(run.errorOutput, "warpper.createStream(\"" + std::string(music.name) + "\");\n" +
                                           std::string(21, ' ') + "^\n" + where + last)
                << music.name << ", " << output.what;
        }
        EXPECT_TRUE(readMedia((captureDir() / "audio.wav").string()).opened) << music.name;
        std::filesystem::remove(showDir() / music.name);
    }
}

}  // namespace
}  // namespace e2e
