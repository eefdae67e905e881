#include "platform/show_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/regular_file.h"

#if __has_include(<linux/openat2.h>) && !defined(__EMSCRIPTEN__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define VK_HAS_OPENAT2 1
#endif

namespace platform {

namespace {

// As many links as the kernel follows in one name before it gives up.
constexpr int kMaxLinks = 40;

// The held descriptor while the show folder could not be opened: every name
// is then refused, rather than read as a plain path.
constexpr int kFolderUnopened = -2;

// The folder `name` in parent (never through a link), for walking only where
// the system offers that, else for reading; -1 when it is none.
int openFolder(int parent, const char* name, int noFollow) {
    const int folderFlags = O_DIRECTORY | O_CLOEXEC | noFollow;
#ifdef O_PATH
    const int walked = ::openat(parent, name, O_PATH | folderFlags);
    if (walked >= 0 || errno != EINVAL) return walked;
#endif
    return ::openat(parent, name, O_RDONLY | folderFlags);
}

void refuse(ShowFileRefusal* refusal) {
    if (refusal != nullptr) *refusal = ShowFileRefusal::Outside;
}

// The components of text that name a step ('' and '.' name none), pushed so
// that the first is taken next from the back of pending.
void pushComponents(const std::string& text, std::vector<std::string>& pending) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        std::string part = text.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = slash + 1;
    }
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

// The folders walked into, the show folder first; all closed at the end.
class FolderStack {
public:
    explicit FolderStack(int showFolder) {
        const int root = ::fcntl(showFolder, F_DUPFD_CLOEXEC, 0);
        if (root >= 0) folders_.push_back(root);
    }
    ~FolderStack() {
        for (const int folder : folders_) ::close(folder);
    }
    FolderStack(const FolderStack&) = delete;
    FolderStack& operator=(const FolderStack&) = delete;

    bool valid() const { return !folders_.empty(); }
    int current() const { return folders_.back(); }
    bool atShowFolder() const { return folders_.size() == 1; }
    void enter(int folder) { folders_.push_back(folder); }
    void leave() {
        ::close(folders_.back());
        folders_.pop_back();
    }

private:
    std::vector<int> folders_;
};

// The target of the link `part` in folder, or false when it cannot be read.
bool readLink(int folder, const std::string& part, std::string& target) {
    char text[4096];
    const ssize_t length = ::readlinkat(folder, part.c_str(), text, sizeof text);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return false;
    target.assign(text, static_cast<std::size_t>(length));
    return true;
}

// One walk of a name from the show folder to the file it names.
class BeneathWalk {
public:
    BeneathWalk(int showFolder, const std::string& name, ShowFileRefusal* refusal)
        : folders_(showFolder), refusal_(refusal) {
        pushComponents(name, pending_);
    }

    // The regular file's descriptor, or -1.
    int open() {
        if (!folders_.valid()) return -1;
        while (!pending_.empty()) {
            const std::string part = std::move(pending_.back());
            pending_.pop_back();
            if (part == "..") {
                if (!climb()) return -1;
                continue;
            }
            struct stat status;
            if (::fstatat(folders_.current(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return -1;
            if (S_ISLNK(status.st_mode)) {
                if (!followLink(part)) return -1;
                continue;
            }
            // O_NOFOLLOW: a link swapped in since the look is refused, not followed.
            if (pending_.empty())
                return keepIfRegular(::openat(folders_.current(), part.c_str(), regularOpenFlags() | O_NOFOLLOW));
            const int next = openFolder(folders_.current(), part.c_str(), O_NOFOLLOW);
            if (next < 0) return -1;
            folders_.enter(next);
        }
        return -1;  // the name ended on a folder ("sub/..")
    }

private:
    // '..': false when it would climb out of the show folder.
    bool climb() {
        if (folders_.atShowFolder()) {
            refuse(refusal_);
            return false;
        }
        folders_.leave();
        return true;
    }

    // The link's target takes its place among the components still to walk;
    // false for an unreadable link, too many links, or an absolute target.
    bool followLink(const std::string& part) {
        std::string target;
        if (++links_ > kMaxLinks || !readLink(folders_.current(), part, target)) return false;
        if (target.front() == '/') {
            refuse(refusal_);
            return false;
        }
        pushComponents(target, pending_);
        return true;
    }

    FolderStack folders_;
    std::vector<std::string> pending_;  // components still to walk, the next one last
    ShowFileRefusal* refusal_;
    int links_ = 0;
};

#ifdef VK_HAS_OPENAT2
// The kernel's own resolution beneath the folder; -2 when the kernel (or a
// sandbox filtering system calls) does not offer it.
int openBeneath(int folder, const char* name, ShowFileRefusal* refusal) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(regularOpenFlags());
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long descriptor = ::syscall(SYS_openat2, folder, name, &how, sizeof how);
    if (descriptor >= 0) return keepIfRegular(static_cast<int>(descriptor));
    if (errno == ENOSYS || errno == EPERM) return -2;
    if (errno == EXDEV) refuse(refusal);
    return -1;
}
#endif

// The held show folder's descriptor, -1 while no show is played. Names are
// resolved against it rather than the working folder, so nothing that moves
// the working folder later can widen what a show reaches.
std::atomic<int> showFolderDescriptor{-1};

}  // namespace

ShowFolder::ShowFolder() : descriptor_(openFolder(AT_FDCWD, ".", 0)) {
    showFolderDescriptor.store(descriptor_ >= 0 ? descriptor_ : kFolderUnopened);
}

ShowFolder::~ShowFolder() {
    showFolderDescriptor.store(-1);
    if (descriptor_ >= 0) ::close(descriptor_);
}

int walkShowDescriptor(int folder, const char* name, ShowFileRefusal* refusal) {
    if (refusal != nullptr) *refusal = ShowFileRefusal::None;
    const std::string text = name;
    if (!text.empty() && text.front() == '/') {
        refuse(refusal);
        return -1;
    }
    if (text.empty() || text.back() == '/') return -1;  // names a folder, never a regular file
    BeneathWalk walk(folder, text, refusal);
    return walk.open();
}

int openShowDescriptor(const char* name, ShowFileRefusal* refusal) {
    if (refusal != nullptr) *refusal = ShowFileRefusal::None;
    const int folder = showFolderDescriptor.load();
    if (folder == kFolderUnopened) return -1;
    if (folder < 0) return openRegularDescriptor(name);
#ifdef VK_HAS_OPENAT2
    const int descriptor = openBeneath(folder, name, refusal);
    if (descriptor != -2) return descriptor;
#endif
    return walkShowDescriptor(folder, name, refusal);
}

std::FILE* openShowFile(const char* name, ShowFileRefusal* refusal) {
    return fileOfDescriptor(openShowDescriptor(name, refusal));
}

}  // namespace platform
