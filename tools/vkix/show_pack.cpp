/*
 * Rewrites a show folder's archive from the loose files on disk plus the members of the present
 * archive that no loose file replaces. The list of names and the list of kept members are both
 * made before the writer is created on the same path. Loose files are added first, then the kept
 * members are copied across from the previous archive. Each failure raises, and runPack turns that
 * into a message and an exit code.
 */
#include "vkix/show_pack.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>

#include "base/error.h"
#include "io/archive.h"
#include "io/archive_writer.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

namespace fs = std::filesystem;

// The unsigned parameter matters: tolower is undefined for negative values, which plain char can
// give for bytes above 127.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool readFile(const fs::path& file, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators work on the buffer and leave the stream's flags alone, so this tells whether
    // the file opened. An empty file succeeds with no bytes.
    return in.good() || in.eof();
}

// The members of the archive already there that no loose file replaces
// (names compared as the player compares them, without regard to case).
std::vector<std::string> keptMembers(const io::Archive& previous, const std::vector<std::string>& loose) {
    // A loose "tex.bmp" replaces a member "Tex.BMP". Music members are dropped even when no loose
    // file has their name.
    std::set<std::string> replaced;
    for (const std::string& name : loose) replaced.insert(lowered(name));
    std::vector<std::string> kept;
    for (const std::string& member : previous.memberNames())
        if (!replaced.count(lowered(member)) && !isMusicFile(member)) kept.push_back(member);
    return kept;
}

void pack(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) base::raiseError(kShowFolderMessage, folder.c_str());
    const std::vector<std::string> names = packedNames(folder);
    const fs::path archive = folder / kArchiveName;
    io::Archive previous;
    previous.open(archive.string());
    const std::vector<std::string> kept = keptMembers(previous, names);
    io::ArchiveWriter writer;
    if (!writer.create(archive.string())) base::raiseError(kFileWriteMessage, archive.c_str());
    for (const std::string& name : names) {
        const fs::path file = folder / name;
        std::vector<std::uint8_t> bytes;
        if (!readFile(file, bytes)) base::raiseError(kFileReadMessage, file.c_str());
        if (!writer.add(name, bytes.data(), bytes.size())) base::raiseError(kFileWriteMessage, archive.c_str());
    }
    // The previous archive must stay open until the last kept member has been extracted.
    for (const std::string& name : kept) {
        std::int32_t size = 0;
        const std::unique_ptr<std::uint8_t[]> bytes = previous.extract(name, size);
        if (bytes == nullptr) base::raiseError(kFileReadMessage, (archive.string() + ": " + name).c_str());
        if (!writer.add(name, bytes.get(), static_cast<std::size_t>(size))) base::raiseError(kFileWriteMessage, archive.c_str());
    }
    previous.close();
    if (!writer.finish()) base::raiseError(kFileWriteMessage, archive.c_str());
    std::printf("vkix: wrote %s: %zu files\n", archive.c_str(), names.size() + kept.size());
    for (const std::string& name : names) std::printf("  %s\n", name.c_str());
    for (const std::string& name : kept) std::printf("  %s (kept from the archive)\n", name.c_str());
}

}  // namespace

bool isMusicFile(const std::string& name) {
    static const char* const kMusic[] = {".ogg", ".oga", ".opus", ".mp3", ".wav", ".flac",
                                         ".mod", ".xm",  ".it",   ".s3m", ".mid", ".midi"};
    // The extension includes its dot, so "music/Theme.OGG" gives ".ogg". A file named just ".ogg"
    // has no extension and is not music.
    const std::string extension = lowered(fs::path(name).extension().string());
    return std::any_of(std::begin(kMusic), std::end(kMusic), [&](const char* music) { return extension == music; });
}

std::vector<std::string> packedNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string name = fs::relative(entry->path(), folder, error).generic_string();
        // The name is relative to the folder, so only the archive at the top is skipped; a
        // data.vkz in a subfolder is packed like other files.
        if (lowered(name) == kArchiveName || isMusicFile(name)) continue;
        names.push_back(name);
    }
    // A walk that broke off raises, so a partial list is never packed.
    if (error) base::raiseError(kShowFolderMessage, folder.c_str());
    std::sort(names.begin(), names.end());
    return names;
}

int runPack(const Options& options) {
    try {
        pack(options.input);
    } catch (const base::RaisedError& failure) {
        std::fflush(stdout);
        // A raise with a null text is reported as "ok" but still returns 1.
        base::reportFailure(failure.isNull() ? "ok" : failure.text());
        return 1;
    }
    return 0;
}

}  // namespace vkix
