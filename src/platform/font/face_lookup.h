// Finding a font file for a face name through fontconfig, as the screen's font
// mapper finds a face or its substitute.
#pragma once

#include <optional>
#include <string>

namespace platform::font {

struct FaceLocation {
    std::string file;
    int index = 0;           // the face within the file
    std::string family;      // the family found
    bool exact = false;      // the family is the one asked for (letter case aside)
    bool bold = false;       // the face itself is bold
    bool italic = false;     // the face itself is italic or oblique
};

// The installed face fontconfig matches best to `name` at `weight` (400 normal,
// 700 bold) and slant; nothing when fontconfig knows no font at all.
std::optional<FaceLocation> findFace(const std::string& name, int weight, bool italic);

}  // namespace platform::font
