/*
 * Folders are registered with one inotify descriptor, and the id the kernel gives each is kept
 * beside its path. Taking changes drains the queued events and uses that id to turn each bare file
 * name back into a path.
 */
#include "platform/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A file whose bytes are final (closed after writing, or renamed into place),
// or one that appeared or went.
constexpr std::uint32_t kWatchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

bool readable(int descriptor, int timeoutMs) {
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0 && (entry.revents & POLLIN) != 0;
}

}  // namespace

FileWatch::FileWatch() : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatch::~FileWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileWatch::watchFolder(const std::string& folder) {
    if (!usable()) return false;
    const int id = inotify_add_watch(descriptor_, folder.c_str(), kWatchedEvents | IN_ONLYDIR);
    if (id < 0) return false;
    // The kernel answers a folder it already watches with the same id, so a second entry would
    // report each change twice. The first spelling of the path stays.
    for (const Watched& known : folders_)
        if (known.id == id) return true;
    folders_.push_back({id, folder});
    return true;
}

void FileWatch::takeChanges(int timeoutMs, std::vector<std::string>& changed) {
    if (!usable() || !readable(descriptor_, timeoutMs)) return;
    alignas(inotify_event) char buffer[8192];
    // The descriptor does not block, so read fails once the queue is empty and ends the loop.
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0) return;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            // An event without a name concerns no file in the folder. The position has already
            // moved on, so skipping cannot stall.
            if (event.len == 0 || at > length) continue;
            for (const Watched& known : folders_)
                if (known.id == event.wd) changed.push_back(known.folder + "/" + std::string(name, strnlen(name, event.len)));
        }
    }
}

}  // namespace platform
