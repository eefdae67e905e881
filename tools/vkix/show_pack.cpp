#include "vkix/show_pack.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_set>

#include "base/error.h"
#include "io/archive_members.h"
#include "io/archive_writer.h"
#include "io/block_limit.h"
#include "platform/regular_file.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyPiece = std::size_t{1} << 20;  // bytes a member is copied in

// The unfinished archive of the pack under way, for the handler of the
// signals that end the tool (Ctrl-C, kill, a closed terminal): it removes the
// file as every other failure does, then ends the tool as the signal would.
// A handler can know it from nowhere else, so it is process-wide.
char partPathForSignals[4096];
volatile sig_atomic_t partPathArmed = 0;

void removePartAndEnd(int signal) {
    if (partPathArmed) unlink(partPathForSignals);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Arms the handler for this unfinished archive for as long as it lives.
class PartFileGuard {
public:
    explicit PartFileGuard(const std::string& partPath) {
        if (partPath.size() >= sizeof partPathForSignals) return;
        partPath.copy(partPathForSignals, partPath.size());
        partPathForSignals[partPath.size()] = '\0';
        partPathArmed = 1;
        struct sigaction action {};
        action.sa_handler = removePartAndEnd;
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    }
    ~PartFileGuard() { partPathArmed = 0; }
    PartFileGuard(const PartFileGuard&) = delete;
    PartFileGuard& operator=(const PartFileGuard&) = delete;
};

// The unsigned parameter matters: tolower is undefined for negative values, which plain char can
// give for bytes above 127.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether `path` is `folder` itself or lies under it (both absolute and without links).
bool liesIn(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// A name the archive may hold: relative, every part a name of its own (no
// "..", nothing empty), so that no reader of the archive can take it for a
// place outside the show's folder.
bool isSafeMemberName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos) return false;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Files that are the archive itself, or an unfinished one beside it.
bool isArchiveFile(const std::string& name) {
    const std::string low = lowered(name);
    return low == kArchiveName || low.rfind(std::string(kArchiveName) + ".part", 0) == 0;
}

bool isTooLarge(std::uint64_t size) { return size > static_cast<std::uint64_t>(io::kMaxBlockSize); }

// One entry of the folder: where it goes, or why it stays out.
void planEntry(const fs::directory_entry& entry, const fs::path& folder, PackPlan& plan) {
    std::error_code error;
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    fs::path file = entry.path();
    if (entry.is_symlink(error)) {
        file = fs::canonical(entry.path(), error);
        if (error) return plan.leftOut.push_back({name, kLeftOutBrokenLink});
        if (!liesIn(file, folder)) return plan.leftOut.push_back({name, kLeftOutOutside});
        if (fs::is_directory(file, error)) return;  // a folder of the show, walked where it is
    } else if (entry.is_directory(error)) {
        return;
    }
    if (!isSafeMemberName(name)) return plan.leftOut.push_back({name, kLeftOutName});
    if (isArchiveFile(name)) return;
    if (!fs::is_regular_file(file, error)) return plan.leftOut.push_back({name, kLeftOutNotAFile});
    if (isMusicFile(name)) return plan.music.push_back(name);
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && isTooLarge(size)) return plan.leftOut.push_back({name, kLeftOutTooLarge});
    plan.files.push_back({name, file});
}

std::time_t modificationTime(std::FILE* file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 ? status.st_mtime : 0;
}

// Streams one file into the archive as the member `name`.
void packFile(io::ArchiveWriter& writer, const PlannedFile& planned, std::vector<std::uint8_t>& buffer,
              const fs::path& archive) {
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, Closer> file(platform::openRegularFile(planned.file.c_str()));
    if (!file) base::raiseError(kFileReadMessage, planned.file.c_str());
    if (!writer.beginMember(planned.name, modificationTime(file.get())))
        base::raiseError(kFileWriteMessage, archive.c_str());
    std::uint64_t total = 0;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0;) {
        total += got;
        // A file that grew past the limit since it was listed is refused as a whole.
        if (isTooLarge(total)) base::raiseError(kFileTooLargeMessage, planned.file.c_str());
        if (!writer.write(buffer.data(), got)) base::raiseError(kFileWriteMessage, archive.c_str());
    }
    if (std::ferror(file.get())) base::raiseError(kFileReadMessage, planned.file.c_str());
    if (!writer.endMember()) base::raiseError(kFileWriteMessage, archive.c_str());
}

// Streams the current member of the previous archive into the new one.
void keepMember(io::ArchiveMembers& previous, io::ArchiveWriter& writer, std::vector<std::uint8_t>& buffer,
                const fs::path& archive) {
    const std::string where = archive.string() + ": " + previous.name();
    if (!previous.openMember()) base::raiseError(kFileReadMessage, where.c_str());
    if (!writer.beginMember(previous.name(), previous.dosDateTime()))
        base::raiseError(kFileWriteMessage, archive.c_str());
    long got = 0;
    while ((got = previous.read(buffer.data(), buffer.size())) > 0)
        if (!writer.write(buffer.data(), static_cast<std::size_t>(got))) base::raiseError(kFileWriteMessage, archive.c_str());
    if (got < 0 || !previous.closeMember()) base::raiseError(kFileReadMessage, where.c_str());
    if (!writer.endMember()) base::raiseError(kFileWriteMessage, archive.c_str());
}

// The members of the archive already there that no loose file replaces (names
// compared as the player compares them, without regard to case), each read
// once in archive order. Of members that differ only in case the first
// stays: it is the one the player finds.
void keepMembers(const fs::path& archive, io::ArchiveWriter& writer, std::unordered_set<std::string>& taken,
                 std::vector<std::uint8_t>& buffer, PackPlan& plan) {
    std::error_code error;
    if (fs::is_symlink(archive, error) && !liesIn(fs::canonical(archive, error), archive.parent_path())) {
        plan.leftOut.push_back({kArchiveName, kLeftOutOutside});
        return;
    }
    io::ArchiveMembers previous;
    if (!previous.open(archive.string())) return;
    while (previous.next()) {
        const std::string& name = previous.name();
        if (!name.empty() && name.back() == '/') continue;  // a folder's own entry
        if (!taken.insert(lowered(name)).second || isMusicFile(name)) continue;
        if (!isSafeMemberName(name)) {
            plan.leftOut.push_back({name + " (in the archive)", kLeftOutName});
            continue;
        }
        if (isTooLarge(previous.size())) {
            plan.leftOut.push_back({name + " (in the archive)", kLeftOutTooLarge});
            continue;
        }
        keepMember(previous, writer, buffer, archive);
        plan.kept.push_back(name);
    }
    if (previous.damaged()) base::raiseError(kFileReadMessage, archive.c_str());
}

void printSummary(const fs::path& archive, const PackPlan& plan) {
    std::printf("vkix: wrote %s: %zu files\n", archive.c_str(), plan.files.size() + plan.kept.size());
    for (const PlannedFile& file : plan.files) std::printf("  %s\n", file.name.c_str());
    for (const std::string& name : plan.kept) std::printf("  %s (kept from the archive)\n", name.c_str());
    if (!plan.leftOut.empty()) {
        std::printf("vkix: left out %zu %s:\n", plan.leftOut.size(), plan.leftOut.size() == 1 ? "file" : "files");
        for (const LeftOut& left : plan.leftOut) std::printf("  %s: %s\n", left.name.c_str(), left.reason);
    }
    if (!plan.music.empty()) {
        std::printf("vkix: the music stays on disk beside %s, where the player opens it:\n", kArchiveName);
        for (const std::string& name : plan.music) std::printf("  %s\n", name.c_str());
    }
}

void pack(const fs::path& given) {
    std::error_code error;
    if (!fs::is_directory(given, error)) base::raiseError(kShowFolderMessage, given.c_str());
    const fs::path folder = fs::canonical(given, error);
    if (error) base::raiseError(kShowFolderMessage, given.c_str());
    PackPlan plan = planPack(folder);
    const fs::path archive = given / kArchiveName;

    std::vector<std::uint8_t> buffer(kCopyPiece);
    // Armed before the unfinished archive exists, so a signal never finds it unguarded.
    const PartFileGuard guard(io::ArchiveWriter::partPathFor(archive.string()));
    io::ArchiveWriter writer;
    if (!writer.create(archive.string())) base::raiseError(kFileWriteMessage, archive.c_str());
    std::unordered_set<std::string> taken;
    for (const PlannedFile& file : plan.files) {
        packFile(writer, file, buffer, archive);
        taken.insert(lowered(file.name));
    }
    keepMembers(folder / kArchiveName, writer, taken, buffer, plan);
    if (!writer.finish()) base::raiseError(kFileWriteMessage, archive.c_str());
    printSummary(archive, plan);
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

PackPlan planPack(const fs::path& folder) {
    PackPlan plan;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error))
        planEntry(*entry, folder, plan);
    if (error) base::raiseError(kShowFolderMessage, folder.c_str());
    const auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
    std::sort(plan.files.begin(), plan.files.end(), byName);
    std::sort(plan.leftOut.begin(), plan.leftOut.end(), byName);
    std::sort(plan.music.begin(), plan.music.end());
    return plan;
}

// Every failure, a lack of memory included, ends here, after the unfinished
// archive has been removed.
int runPack(const Options& options) {
    // A cap on file sizes then fails the write, which removes the unfinished
    // archive, instead of ending the tool with the archive half written.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string text;
    try {
        pack(options.input);
        return 0;
    } catch (const base::RaisedError& raised) {
        text = raised.isNull() ? "ok" : raised.text();
    } catch (const std::bad_alloc&) {
        text = kOutOfMemoryMessage;
    }
    std::fflush(stdout);
    base::reportFailure(text.c_str());
    return 1;
}

}  // namespace vkix
