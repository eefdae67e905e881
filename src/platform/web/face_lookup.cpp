// The faces a page has are the ones the build packs into it (kFaceFolder):
// DejaVu Sans and its bold, the substitute fontconfig picks for a missing face
// on the desktop, so text is set in the same face in both.
#include "platform/font/face_lookup.h"

#include <strings.h>

namespace platform::font {

namespace {

constexpr const char* kFamily = "DejaVu Sans";
constexpr const char* kRegularFile = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/fonts/DejaVuSans-Bold.ttf";
constexpr int kBoldFrom = 600;  // fontconfig's demibold and heavier

}  // namespace

std::optional<FaceLocation> findFace(const std::string& name, int weight, bool /*italic*/) {
    FaceLocation location;
    location.bold = weight >= kBoldFrom;
    location.file = location.bold ? kBoldFile : kRegularFile;
    location.family = kFamily;
    location.exact = strcasecmp(name.c_str(), kFamily) == 0;
    return location;
}

}  // namespace platform::font
