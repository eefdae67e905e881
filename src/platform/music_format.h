// What a music file holds, judged from its first bytes before any decoder
// sees it: one of the formats the player plays (Ogg Vorbis or Opus, MP3, WAV,
// FLAC), with a header the decoders can be handed safely, or none. The
// libraries check less than this: a WAV with no channels divides by zero in
// the mixer, a chunk size of 4 GiB is allocated whole, and a file of zeros
// named .mp3 is scanned to its end for a frame. The answer also names the
// one demuxer the recorder may use, so it never guesses from the content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

enum class MusicFormat { None, OggVorbis, OggOpus, Mp3, Wav, Flac };

// Reads up to `bytes` bytes at `offset` into `out`; fewer only at the end.
using MusicBytes = std::function<std::size_t(std::uint64_t offset, void* out, std::size_t bytes)>;

// The MPEG audio stream must begin within this many bytes of the file's
// start, or of the end of its ID3v2 tag: the decoders skip no more either.
inline constexpr std::size_t kMp3SearchWindow = 64 * 1024;

// The format of a file of `size` bytes read through `read`; None for anything
// else, and for a header outside what the decoders handle (a WAV with 0 or more
// than 8 channels, a rate outside 1000..384000 Hz, a block alignment that
// disagrees with the channels and sample size, a chunk before the sound larger
// than the file or than 16 MiB, no fmt chunk before the data; a FLAC stream
// whose STREAMINFO has blocks under 16 samples, a rate outside 1000..384000 Hz
// or under 4 bits a sample; an MPEG stream with no two frames in a row at its
// start; an ID3v2 tag longer than 16 MiB, or holding a title, artist, album,
// copyright or user text frame of 1024 bytes or more, which the mixer's tag
// reader copies past its buffer). Reads a bounded number of bytes, whatever
// the file's size.
MusicFormat musicFormatOf(const MusicBytes& read, std::uint64_t size);

// FFmpeg's name of the demuxer for the format ("ogg", "mp3", "wav", "flac");
// null for None.
const char* demuxerOf(MusicFormat format);

}  // namespace platform
