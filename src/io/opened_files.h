// The names of the files a show asked for (script, scenes, textures, music),
// each once, in the order first asked for, whether it was found on disk, in
// the archive or nowhere: what the authoring mode watches for changes.
#pragma once

#include <string>
#include <vector>

namespace io {

class OpenedFiles {
public:
    void note(const std::string& name) {
        for (const std::string& known : names_)
            if (known == name) return;
        names_.push_back(name);
    }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

}  // namespace io
