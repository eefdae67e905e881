/*
 * Turns folder notifications into a single yes per burst of saves. Names are normalised both when
 * they are registered and when a change comes in, so the two compare as plain strings. The result
 * depends on polling: takeSettledChange collects the changes and also decides whether they have
 * settled.
 */
#include "live/show_watch.h"

#include <chrono>
#include <filesystem>

#include "io/opened_files.h"

namespace live {

namespace {

// "maps/../a.png" and "./a.png" are "a.png"; empty for a name outside the folder.
std::string normalName(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(name).lexically_normal();
    if (path.empty() || path.is_absolute()) return {};
    const std::string text = path.generic_string();
    // Only a leading "../" is refused, so a file called "..a" still counts as inside.
    if (text == "." || text == ".." || text.rfind("../", 0) == 0) return {};
    return text;
}

std::string folderOf(const std::string& normal) {
    const std::string parent = std::filesystem::path(normal).parent_path().generic_string();
    return parent.empty() ? std::string(".") : parent;
}

}  // namespace

ShowWatch::ShowWatch(int settleMs) : settleMs_(settleMs) {
    watchName("script.txt");
    watchName("data.vkz");
}

void ShowWatch::watchFiles(const io::OpenedFiles& files) {
    for (const std::string& name : files.names()) watchName(name);
}

void ShowWatch::watchName(const std::string& name) {
    const std::string normal = normalName(name);
    if (normal.empty() || watches(normal)) return;
    names_.push_back(normal);
    // Watching the folder also brings in changes to its other files; takeSettledChange drops
    // those.
    watch_.watchFolder(folderOf(normal));
}

bool ShowWatch::watches(const std::string& name) const {
    for (const std::string& known : names_)
        if (known == name) return true;
    return false;
}

std::int64_t ShowWatch::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ShowWatch::takeSettledChange() {
    changes_.clear();
    watch_.takeChanges(0, changes_);
    for (const std::string& path : changes_) {
        const std::string normal = normalName(path);
        if (!watches(normal)) continue;
        lastChangeMs_ = nowMs();
        lastChanged_ = normal;
    }
    // With a settle time of 60, changes seen at 0 and 40 ms are reported by the first call from
    // 100 ms on.
    if (lastChangeMs_ < 0 || nowMs() - lastChangeMs_ < settleMs_) return false;
    lastChangeMs_ = -1;
    return true;
}

}  // namespace live
