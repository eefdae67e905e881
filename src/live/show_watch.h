// ShowWatch: whether the show's files changed. It watches script.txt,
// data.vkz and every file the show asked for (io/opened_files.h), by the
// folders they are in, and reports a burst of saves once: a change counts when
// no further change of a watched file came within the settle time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_watch.h"

namespace io {
class OpenedFiles;
}

namespace live {

class ShowWatch {
public:
    // Paths are relative to the show's folder, the working folder.
    explicit ShowWatch(int settleMs);

    bool usable() const { return watch_.usable(); }
    // Watches these names too (and script.txt and data.vkz always). Names
    // outside the show's folder are not watched.
    void watchFiles(const io::OpenedFiles& files);
    bool watches(const std::string& name) const;

    // True once after a watched file changed and the settle time passed
    // without another change. Allocates nothing when nothing changed.
    bool takeSettledChange();
    // The watched file that changed last.
    const std::string& lastChanged() const { return lastChanged_; }

private:
    void watchName(const std::string& name);
    static std::int64_t nowMs();

    platform::FileWatch watch_;
    int settleMs_;
    std::vector<std::string> names_;    // normal relative paths, such as "script.txt" or "maps/a.png"
    std::vector<std::string> changes_;  // reused for each batch the watch hands over
    std::int64_t lastChangeMs_ = -1;    // -1: nothing waiting
    std::string lastChanged_;
};

}  // namespace live
