// A page's files are the ones it was handed: nothing writes them while the
// show plays, and there is no watching to offer (usable() is false).
#include "platform/file_watch.h"

namespace platform {

FileWatch::FileWatch() = default;

FileWatch::~FileWatch() = default;

bool FileWatch::watchFolder(const std::string&) { return false; }

void FileWatch::takeChanges(int, std::vector<std::string>&) {}

}  // namespace platform
